#!/usr/bin/env python3
"""Regenerates the fourteen animals: part images, rig.json and anims.json per animal, the
single images (open, closed and dead eyes), and the prefab fragment with the card colours.
Checks that the card frame colours stay apart for colour-blind players and writes a swatch
sheet of them (with the previews, outside the repository).

    python3 tools/art/animals/make_animals.py [--preview [DIR]]
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tool folder free of caches
from collections import OrderedDict

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))

import colours  # noqa: E402
import rigio  # noqa: E402
import species  # noqa: E402

IMAGE_ROOT = os.path.join(ROOT, "assets", "images", "player")
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "animals.json")
PREVIEW_DIR = "/tmp/animals_preview"
TYPES = ["Cat", "Dog", "Monkey", "Elephant", "Penguin", "Dino", "Cow", "Owl", "Sheep", "Tiger",
         "Hippo", "Zebra", "IceBear", "Moose"]
THROWABLE = "Assets/Prefabs/Player/YarnBall.prefab"


def prefab(type_name):
    bg, frame, gift = colours.CARD[type_name]
    player = OrderedDict([("backgroundColor", colours.colour_record(bg)),
                          ("frameColor", colours.colour_record(frame)),
                          ("giftColor", colours.colour_record(gift)),
                          ("throwablePrefab", {"asset": THROWABLE})])
    comps = OrderedDict([("Player", player),
                         ("circle", {"radius": 5.12, "offset": {"x": 0, "y": 0}}),
                         ("rigidbody", {"mass": 50, "gravity": 1, "drag": 1})])
    return [OrderedDict([("name", type_name), ("pos", {"x": 0, "y": 0}),
                         ("scale", {"x": 1, "y": 1}), ("components", comps)])]


def write_fragment():
    frag = {"Player": OrderedDict((t, prefab(t)) for t in TYPES)}
    os.makedirs(os.path.dirname(FRAGMENT), exist_ok=True)
    with open(FRAGMENT, "w", encoding="utf-8") as fh:
        json.dump(frag, fh, indent=1)
        fh.write("\n")


def main():
    by_name = {cls.name: cls for cls in species.ALL}
    assert [c.name for c in species.ALL] == TYPES, "species list out of order"
    dist = colours.check()
    print("frame colours: closest pair %.1f (%s, %s / %s), least allowed %.1f"
          % (dist[0][1], dist[0][0], dist[0][2], dist[0][3], colours.MIN_DISTANCE))
    for t in TYPES:
        rigio.write_animal(by_name[t](), IMAGE_ROOT)
    write_fragment()
    print("wrote %d animals and %s" % (len(TYPES), os.path.relpath(FRAGMENT, ROOT)))
    if "--preview" in sys.argv:
        i = sys.argv.index("--preview")
        out = sys.argv[i + 1] if len(sys.argv) > i + 1 else PREVIEW_DIR
        import preview
        preview.run(out)


if __name__ == "__main__":
    main()
