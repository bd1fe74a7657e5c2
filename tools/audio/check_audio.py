#!/usr/bin/env python3
"""Checks the generated audio and prints a table of every file.

For each sound and piece: length, channels, bit rate, peak, RMS and integrated loudness.
It fails (exit 1) when a file named by the data fragment is missing or unreadable, a sound's
peak is not at -1 dBFS (within 0.25 dB), an animal voice is not 0.3 to 1.2 s long, a piece is
outside its length range, anything reaches full scale, the pieces' loudness spreads over more
than 2 LU, or a loop's seam jumps. With --spectrograms DIR it also draws spectrograms there.

    python3 tools/audio/check_audio.py [--spectrograms DIR]
"""
import array
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import loudness  # noqa: E402
import soxutil  # noqa: E402
import voices  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "audio.json")
SOUND_DIR = os.path.join(ROOT, "assets", "audio", "sound")
MUSIC_DIR = os.path.join(ROOT, "assets", "audio", "music")
GAME_SOUNDS = ["Buzz", "Fly", "Firework", "Win", "Boing", "Hit", "Click", "Smash", "SmashDeep"] + \
    list(voices.ANIMALS)


def decode(path):
    """The file's samples (first channel) as floats."""
    raw = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-"], capture_output=True,
                         check=True).stdout
    x = array.array("f")
    x.frombytes(raw)
    if sys.byteorder == "big":
        x.byteswap()
    return x


def seam(path):
    """How the end of a loop runs into its start: the jump there versus the file's own steps.

    Compares the prediction error at the seam (the first sample predicted from the last two)
    with the same error over the whole file; a click shows as a seam error far above the
    file's typical error.
    """
    x = decode(path)
    errs = sorted(abs(x[i] - (2 * x[i - 1] - x[i - 2])) for i in range(2, len(x)))
    typical = errs[int(len(errs) * 0.99)]
    at_seam = max(abs(x[0] - (2 * x[-1] - x[-2])), abs(x[1] - (2 * x[0] - x[-1])))
    return at_seam, typical, x[0], x[-1]


def row(path):
    st = soxutil.stats(path)
    inf = soxutil.info(path)
    return dict(file=os.path.relpath(path, ROOT), dur=inf["duration"], ch=inf["channels"],
                rate=inf["bitrate"], peak=st["Pk lev dB"], rms=st["RMS lev dB"],
                lufs=loudness.integrated(path) if inf["duration"] >= 0.4 else None)


def main(args):
    problems = []
    with open(FRAGMENT, encoding="utf-8") as f:
        audio = json.load(f)["Audio"]
    names = [s["name"] for s in audio["sounds"]]
    for n in GAME_SOUNDS:
        if n not in names:
            problems.append("no sound record for " + n)
    rows = []
    print("| file | length s | ch | bit rate | peak dBFS | RMS dB | loudness LUFS |")
    print("|---|---|---|---|---|---|---|")
    for kind, recs, folder in (("sound", audio["sounds"], SOUND_DIR), ("music", audio["music"], MUSIC_DIR)):
        for rec in recs:
            path = os.path.join(folder, rec["clip"] + ".ogg")
            if not os.path.exists(path):
                problems.append("missing " + path)
                continue
            r = row(path)
            r["kind"], r["rec"] = kind, rec
            rows.append(r)
            print("| %s | %.2f | %d | %s | %.2f | %.2f | %s |" % (
                r["file"], r["dur"], r["ch"], r["rate"], r["peak"], r["rms"],
                "%.1f" % r["lufs"] if r["lufs"] is not None else "(too short)"))
            if r["peak"] >= -0.05:
                problems.append("%s reaches full scale" % r["file"])
            if kind == "sound" and abs(r["peak"] + 1.0) > 0.25:
                problems.append("%s peak %.2f dBFS, not -1" % (r["file"], r["peak"]))
            if kind == "sound" and rec["name"] in voices.ANIMALS and not 0.3 <= r["dur"] <= 1.2:
                problems.append("%s lasts %.2f s" % (r["file"], r["dur"]))
            if kind == "music":
                lo, hi = (12, 18) if rec["scenes"] == ["Intro"] else (60, 150)
                if not lo <= r["dur"] <= hi:
                    problems.append("%s lasts %.1f s" % (r["file"], r["dur"]))
    music = [r["lufs"] for r in rows if r["kind"] == "music"]
    if music:
        spread = max(music) - min(music)
        print("\nmusic loudness: %.2f to %.2f LUFS (spread %.2f LU)" % (min(music), max(music), spread))
        if spread > 2.0:
            problems.append("music loudness spreads over %.2f LU" % spread)
    for rec in audio["sounds"]:
        if rec.get("loop"):
            at, typical, first, last = seam(os.path.join(SOUND_DIR, rec["clip"] + ".ogg"))
            print("loop %-5s seam error %.5f, 99th percentile inside %.5f, first %.5f, last %.5f"
                  % (rec["name"], at, typical, first, last))
            if at > typical:
                problems.append("%s: the loop seam jumps" % rec["name"])
    if "--spectrograms" in args:
        out = os.path.abspath(args[args.index("--spectrograms") + 1])
        os.makedirs(out, exist_ok=True)
        for r in rows:
            name = os.path.splitext(os.path.basename(r["file"]))[0]
            path = os.path.join(ROOT, r["file"])
            soxutil.run(["sox", path, "-n", "remix", "-", "rate", "22050", "spectrogram", "-x", "900",
                         "-y", "300", "-z", "90", "-t", name, "-o", os.path.join(out, name + ".png")])
        print("spectrograms in", out)
    for p in problems:
        print("PROBLEM:", p)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
