"""Integrated loudness (LUFS) of an audio file, after the ITU-R BS.1770 recipe.

sox applies the two K-weighting filters (a high shelf for the head's effect and a high-pass),
with coefficients computed for the file's own sample rate; Python then takes the mean square of
400 ms blocks (75 % overlap) and averages the blocks that pass the absolute gate (-70 LUFS) and
the relative gate (10 LU below the ungated mean).
"""
import array
import math
import subprocess
import sys


def k_weighting(rate):
    """The two biquads (b0, b1, b2, a0, a1, a2) of the K-weighting at a sample rate."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    d = 1.0 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 1.0, 2.0 * (k * k - 1.0) / d, (1.0 - k / q + k * k) / d)
    return shelf, highpass


def _rate_and_channels(path):
    rate = int(float(subprocess.run(["sox", "--i", "-r", path], capture_output=True, text=True,
                                    check=True).stdout))
    ch = int(subprocess.run(["sox", "--i", "-c", path], capture_output=True, text=True,
                            check=True).stdout)
    return rate, ch


def integrated(path):
    """Integrated loudness of a file in LUFS (-inf for silence)."""
    rate, ch = _rate_and_channels(path)
    shelf, hp = k_weighting(rate)
    cmd = ["sox", path, "-t", "f32", "-e", "floating-point", "-"]
    for c in (shelf, hp):
        cmd += ["biquad"] + ["%.17g" % v for v in c]
    raw = subprocess.run(cmd, capture_output=True, check=True).stdout
    x = array.array("f")
    x.frombytes(raw[: len(raw) // 4 * 4])
    if sys.byteorder == "big":
        x.byteswap()
    step = rate // 10  # 100 ms: blocks of 400 ms advance by a quarter
    frames = len(x) // ch
    sub = []
    for s in range(0, frames - step + 1, step):
        total = 0.0
        for c in range(ch):
            seg = x[(s * ch + c):((s + step) * ch):ch]
            total += math.fsum(v * v for v in seg) / step
        sub.append(total)
    blocks = [sum(sub[i:i + 4]) / 4 for i in range(len(sub) - 3)]

    def lufs(ms):
        return -0.691 + 10 * math.log10(ms) if ms > 0 else float("-inf")

    gated = [b for b in blocks if lufs(b) > -70.0]
    if not gated:
        return float("-inf")
    rel = lufs(sum(gated) / len(gated)) - 10.0
    gated = [b for b in gated if lufs(b) > rel]
    return lufs(sum(gated) / len(gated))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        print("%8.2f LUFS  %s" % (integrated(p), p))
