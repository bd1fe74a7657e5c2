#!/usr/bin/env python3
"""Renders every sound effect and animal voice to assets/audio/sound/<Name>.ogg.

Each sound is synthesised in Python, scaled so that its loudest sample sits at -1 dBFS, written
as a 16-bit WAV and encoded to Ogg Vorbis. Lossy coding moves the peak a little, so the decoded
file is measured and the gain corrected until the peak is within 0.1 dB of the target.

    python3 tools/audio/make_sounds.py [Name ...]
"""
import os
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import dsp  # noqa: E402
import effects  # noqa: E402
import soxutil  # noqa: E402
import voices  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "assets", "audio", "sound")
PEAK_DB = -1.0
QUALITY = 4
LOOP_QUALITY = 8  # the loops' two ends meet: finer coding keeps the seam as clean as the rest
GENERATORS = dict(effects.EFFECTS, **voices.ANIMALS)


def render(name):
    """Synthesise, normalise and encode one sound; returns (name, decoded peak dB)."""
    samples = GENERATORS[name]()
    quality = LOOP_QUALITY if name in effects.LOOPS else QUALITY
    gain_db = PEAK_DB - 5.0  # first pass well below full scale, so the decoder cannot clip
    ogg = os.path.join(OUT_DIR, name + ".ogg")
    best = None
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        for _ in range(8):
            dsp.write_wav(wav, dsp.normalise(samples, gain_db))
            soxutil.encode(wav, ogg, quality)
            got = soxutil.peak_db(ogg)
            if best is None or abs(got - PEAK_DB) < abs(best[1] - PEAK_DB):
                best = (gain_db, got)
            if abs(got - PEAK_DB) <= 0.1:
                break
            gain_db += PEAK_DB - min(got, PEAK_DB + 0.5)  # a clipped decode hides the overshoot
        if got != best[1]:
            gain_db, got = best
            dsp.write_wav(wav, dsp.normalise(samples, gain_db))
            soxutil.encode(wav, ogg, quality)
            got = soxutil.peak_db(ogg)
    return name, got


def main(names):
    os.makedirs(OUT_DIR, exist_ok=True)
    names = names or list(GENERATORS)
    unknown = [n for n in names if n not in GENERATORS]
    if unknown:
        sys.exit("unknown sound(s): " + ", ".join(unknown))
    with ProcessPoolExecutor() as pool:
        for name, pk in pool.map(render, names):
            print("sound %-10s peak %6.2f dBFS" % (name, pk))


if __name__ == "__main__":
    main(sys.argv[1:])
