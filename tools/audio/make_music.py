#!/usr/bin/env python3
"""Composes, renders and encodes the game's music to assets/audio/music/<clip>.ogg.

For each piece: the composer writes a MIDI file, fluidsynth plays it through the General MIDI
soundfont into a floating-point WAV (so nothing clips on the way), sox trims the silence after
the last ring-out and gives the very tail a short fade, every piece is brought to the same
integrated loudness (unless that would bring a peak within 1.5 dB of full scale), and
oggenc encodes it. The decoded files are measured again at the end.

    python3 tools/audio/make_music.py [clip ...] [--keep DIR]   (DIR keeps the .mid and .wav)
"""
import os
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import compose  # noqa: E402
import intro  # noqa: E402
import loudness  # noqa: E402
import pieces  # noqa: E402
import soxutil  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "assets", "audio", "music")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TARGET_LUFS = -18.0
PEAK_CEILING_DB = -1.0
QUALITY = 3  # about 112 kbit/s for stereo at 44.1 kHz
ALL = [intro.INTRO] + pieces.PIECES


def write_midi(piece, path):
    """Compose the piece into a MIDI file."""
    if piece["clip"] == intro.INTRO["clip"]:
        return intro.compose(path)
    return compose.compose(piece, path)


def render(piece, keep=None):
    """Make one piece's .ogg; returns (clip, seconds, loudness, peak) of the decoded file."""
    clip = piece["clip"]
    ogg = os.path.join(OUT_DIR, clip + ".ogg")
    with tempfile.TemporaryDirectory() as tmp:
        work = keep or tmp
        mid = os.path.join(work, clip + ".mid")
        raw = os.path.join(tmp, clip + "-raw.wav")
        trimmed = os.path.join(tmp, clip + "-trim.wav")
        final = os.path.join(work, clip + ".wav")
        write_midi(piece, mid)
        soxutil.run(["fluidsynth", "-ni", "-q", "-R", "1", "-C", "1", "-g", "0.5", "-r", str(RATE),
                     "-o", "synth.reverb.room-size=0.5", "-o", "synth.reverb.level=0.7",
                     "-O", "float", "-T", "wav", "-F", raw, SOUNDFONT, mid])
        # Drop what is quieter than -66 dB at the very end, then fade the last 0.4 s to silence.
        soxutil.run(["sox", raw, trimmed, "reverse", "silence", "1", "0.02", "-66d", "reverse"])
        length = soxutil.info(trimmed)["duration"]
        soxutil.run(["sox", "-D", trimmed, "-e", "floating-point", "-b", "32", final + ".tmp.wav",
                     "fade", "t", "0.02", str(length), "0.4"])
        os.replace(final + ".tmp.wav", trimmed)
        gain = TARGET_LUFS - loudness.integrated(trimmed)
        pk = soxutil.peak_db(trimmed)
        # Never closer than the ceiling (less a margin for the encoder's overshoot) to full scale:
        # a piece with sharp mallet attacks may stay a little under the target instead.
        gain = min(gain, PEAK_CEILING_DB - 0.5 - pk)
        soxutil.run(["sox", "-D", trimmed, "-b", "16", final, "gain", "%.2f" % gain])
        soxutil.encode(final, ogg, QUALITY)
    return clip, soxutil.info(ogg)["duration"], loudness.integrated(ogg), soxutil.peak_db(ogg)


def main(args):
    keep = None
    if "--keep" in args:
        i = args.index("--keep")
        keep = os.path.abspath(args[i + 1])
        del args[i:i + 2]
        os.makedirs(keep, exist_ok=True)
    os.makedirs(OUT_DIR, exist_ok=True)
    chosen = [p for p in ALL if not args or p["clip"] in args]
    if args and len(chosen) != len(args):
        sys.exit("unknown piece(s): " + ", ".join(set(args) - {p["clip"] for p in ALL}))
    with ProcessPoolExecutor() as pool:
        jobs = [pool.submit(render, p, keep) for p in chosen]
        for job in jobs:
            clip, dur, lufs, pk = job.result()
            print("music %-20s %6.1f s  %6.2f LUFS  peak %6.2f dBFS" % (clip, dur, lufs, pk))


if __name__ == "__main__":
    main(sys.argv[1:])
