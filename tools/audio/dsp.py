"""Small synthesis kit for the game's sound effects: oscillators, noise, envelopes, filters.

Signals are plain lists of floats at RATE samples per second. Parameters that move over time
are given as breakpoint lists [(seconds, value), ...] and turned into one value per sample by
`curve`. Everything is deterministic: noise takes an explicit seed.
"""
import math
import random
import struct
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi


def n_samples(seconds):
    """Number of samples in a stretch of the given length."""
    return int(round(seconds * RATE))


def curve(points, n, smooth=False):
    """Per-sample values of a breakpoint list [(t, v), ...]; holds the ends, optional ease."""
    if not isinstance(points, (list, tuple)):
        return [float(points)] * n
    pts = sorted(points)
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / RATE
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        t0, v0 = pts[j]
        if j + 1 >= len(pts) or t <= t0:
            out[i] = v0
            continue
        t1, v1 = pts[j + 1]
        u = (t - t0) / (t1 - t0)
        if smooth:
            u = 0.5 - 0.5 * math.cos(math.pi * u)
        out[i] = v0 + (v1 - v0) * u
    return out


def exp_curve(points, n):
    """Like `curve`, but interpolates geometrically: right for frequencies and levels."""
    logs = [(t, math.log(max(v, 1e-9))) for t, v in points]
    return [math.exp(v) for v in curve(logs, n)]


def _poly_blep(t, dt):
    # Band-limited step correction that keeps saw and square waves free of harsh aliasing.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freqs, shape="sine", phase=0.0):
    """Oscillator following a per-sample frequency list; shapes sine, tri, saw, square."""
    out = [0.0] * len(freqs)
    p = phase % 1.0
    for i, f in enumerate(freqs):
        dt = f / RATE
        if shape == "sine":
            v = math.sin(TWO_PI * p)
        elif shape == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0 - _poly_blep(p, dt)
        else:
            v = (1.0 if p < 0.5 else -1.0) + _poly_blep(p, dt) - _poly_blep((p + 0.5) % 1.0, dt)
        out[i] = v
        p += dt
        p -= math.floor(p)
    return out


def noise(n, seed, kind="white"):
    """White noise, or 'pink'-ish noise (white through a gentle lowpass), in -1..1."""
    rng = random.Random(seed)
    out = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    if kind == "pink":
        out = onepole_lp(out, 1200.0)
        out = scale(out, 2.5)
    return out


def vibrato(base, rate, depth_cents, n, delay=0.0):
    """Per-sample frequencies: `base` (list) wobbled by a sine of `rate` Hz, depth in cents."""
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        d = depth_cents if t >= delay else depth_cents * t / max(delay, 1e-9)
        out[i] = base[i] * 2.0 ** (d * math.sin(TWO_PI * rate * t) / 1200.0)
    return out


def jitter(freqs, seed, amount=0.02, speed=40.0):
    """Random slow wander of a frequency list (rough, living voices)."""
    rng = random.Random(seed)
    step = max(1, int(RATE / speed))
    out = [0.0] * len(freqs)
    a, b = 0.0, rng.uniform(-1, 1)
    for i, f in enumerate(freqs):
        k = i % step
        if k == 0:
            a, b = b, rng.uniform(-1, 1)
        u = k / step
        out[i] = f * (1.0 + amount * (a + (b - a) * u))
    return out


def mul(a, b):
    """Sample-wise product (the shorter length wins)."""
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    """Signal times a constant."""
    return [x * g for x in a]


def mix(length, *parts):
    """Sum of (signal, start seconds, gain) parts into a new signal of `length` seconds."""
    out = [0.0] * n_samples(length)
    for sig, start, gain in parts:
        o = n_samples(start)
        for i, v in enumerate(sig):
            j = o + i
            if 0 <= j < len(out):
                out[j] += v * gain
    return out


def adsr(n, attack, decay, sustain, release, hold=None):
    """Classic envelope over n samples; the release ends the sound."""
    total = n / RATE
    hold = total - release if hold is None else hold
    pts = [(0.0, 0.0), (attack, 1.0), (attack + decay, sustain), (max(hold, attack + decay), sustain),
           (total, 0.0)]
    return curve(pts, n)


def decay_env(n, attack, tau):
    """Fast rise then exponential fall with time constant tau seconds."""
    a = max(1, n_samples(attack))
    return [(i / a) if i < a else math.exp(-(i - a) / (tau * RATE)) for i in range(n)]


def onepole_lp(x, cutoff):
    """Gentle 6 dB/octave lowpass."""
    k = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y, out = 0.0, [0.0] * len(x)
    for i, v in enumerate(x):
        y += k * (v - y)
        out[i] = y
    return out


def _coeffs(kind, f, q, gain_db=0.0):
    # Audio-EQ-cookbook biquads, normalised so that a0 = 1.
    f = min(max(f, 10.0), RATE * 0.45)
    w = TWO_PI * f / RATE
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bp":  # peak gain 1 at the centre
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    else:  # "peak"
        A = 10 ** (gain_db / 40.0)
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, freq, q=0.707, gain_db=0.0, step=16):
    """Biquad filter; `freq` and `q` may be constants or per-sample lists (sweeps)."""
    n = len(x)
    fs = freq if isinstance(freq, list) else [float(freq)] * n
    qs = q if isinstance(q, list) else None
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    c = None
    for i in range(n):
        if i % step == 0:
            c = _coeffs(kind, fs[i], qs[i] if qs else q, gain_db)
        b0, b1, b2, a1, a2 = c
        v = x[i]
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def softclip(x, drive=1.0):
    """Warm saturation: tanh with the given drive, level kept near the input's."""
    g = 1.0 / math.tanh(drive)
    return [math.tanh(v * drive) * g for v in x]


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Short raised-cosine ramps so a one-shot sound starts and stops without a click."""
    n = len(x)
    a, b = min(n, n_samples(fade_in)), min(n, n_samples(fade_out))
    y = list(x)
    for i in range(a):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return y


def peak(x):
    """Largest absolute sample."""
    return max((abs(v) for v in x), default=0.0)


def normalise(x, peak_db=-1.0):
    """Scale so that the largest sample sits at `peak_db` dBFS."""
    p = peak(x)
    return scale(x, 10 ** (peak_db / 20.0) / p) if p > 0 else list(x)


def write_wav(path, x, rate=RATE):
    """Mono 16-bit WAV; samples are clamped to -1..1."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
                               for v in x))
