#!/usr/bin/env python3
"""Regenerates all of the game's audio and its data records in one go.

    python3 tools/audio/make_all.py            sounds, music and tools/data/fragments/audio.json
    python3 tools/audio/make_all.py --data     only the data fragment

The fragment lists one record per sound (with "loop", "volume" or "pitch" only where they differ
from the defaults) and one per music piece (with the scenes and levels it may play in).
"""
import json
import os
import sys
from collections import OrderedDict

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import make_music  # noqa: E402
import make_sounds  # noqa: E402
import voices  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "audio.json")

# Sound names in the order the game lists them, and the records' settings off the defaults.
SOUND_ORDER = ["Buzz", "Fly", "Firework", "Win", "Boing", "Hit", "Click", "Smash", "SmashDeep"] + \
    list(voices.ANIMALS)
SOUND_SETTINGS = {
    "Buzz": {"loop": True},
    "Fly": {"loop": True},
    "Click": {"volume": 0.6},
    "Firework": {"volume": 0.8},
}


def sound_records():
    """One record per sound; the clip is the file name, which is the sound's name."""
    assert set(SOUND_ORDER) == set(effects.EFFECTS) | set(voices.ANIMALS)
    out = []
    for name in SOUND_ORDER:
        rec = OrderedDict([("name", name), ("clip", name)])
        rec.update(SOUND_SETTINGS.get(name, {}))
        out.append(rec)
    return out


def music_records():
    """One record per piece, in the order of the pieces."""
    out = []
    for p in make_music.ALL:
        rec = OrderedDict([("clip", p["clip"]), ("scenes", list(p["scenes"]))])
        if "Game" in p["scenes"]:
            rec["levels"] = list(p["levels"])
        out.append(rec)
    return out


def write_fragment():
    """Write tools/data/fragments/audio.json."""
    data = OrderedDict([("Audio", OrderedDict([("sounds", sound_records()),
                                               ("music", music_records())]))])
    os.makedirs(os.path.dirname(FRAGMENT), exist_ok=True)
    with open(FRAGMENT, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(FRAGMENT, ROOT))


def main(args):
    if "--data" not in args:
        make_sounds.main([])
        make_music.main([])
    write_fragment()


if __name__ == "__main__":
    main(sys.argv[1:])
