#!/usr/bin/env python3
"""Assembles data/unity_prefabs.json from the fragments that the content generators write.

Each generator owns one fragment under tools/data/fragments/: a JSON object with any of the
groups "Player", "Level" and "Audio". The fragments are merged in the order of FRAGMENTS, so the
key order of "Level" (which the level builder walks in file order) is fixed here.
"""
import json
import os
import sys
from collections import OrderedDict

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FRAGMENTS = ["animals", "throwables", "level", "sky", "audio"]


def main():
    out = OrderedDict([("Player", OrderedDict()), ("Level", OrderedDict()),
                       ("Audio", OrderedDict([("sounds", []), ("music", [])]))])
    for name in FRAGMENTS:
        path = os.path.join(HERE, "fragments", name + ".json")
        if not os.path.exists(path):
            print("missing fragment (skipped):", path, file=sys.stderr)
            continue
        with open(path, encoding="utf-8") as f:
            frag = json.load(f, object_pairs_hook=OrderedDict)
        for group in ("Player", "Level"):
            for key, prefab in frag.get(group, {}).items():
                if key in out[group]:
                    sys.exit("prefab %s/%s defined twice (in %s)" % (group, key, name))
                out[group][key] = prefab
        for key in ("sounds", "music"):
            out["Audio"][key].extend(frag.get("Audio", {}).get(key, []))
    dest = os.path.join(ROOT, "data", "unity_prefabs.json")
    with open(dest, "w", encoding="utf-8") as f:
        json.dump(out, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
