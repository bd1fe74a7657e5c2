#!/usr/bin/env python3
"""Regenerates every sky image and the sky prefabs.

Writes the SVG sprites of assets/images/skybox/ (with sun/ and moon/), the SVG sources of the
backdrop rasters under tools/art/sky/src/, renders those to assets/images/background/ with
rsvg-convert, and writes the prefab fragment tools/data/fragments/sky.json.
Run from anywhere: python3 tools/art/sky/make_sky.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import faces  # noqa: E402
import introroof  # noqa: E402
import prefabs  # noqa: E402
import props  # noqa: E402
import svgkit  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMAGES = os.path.join(ROOT, "assets", "images")
SRC = os.path.join(HERE, "src")
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "sky.json")


def write_svgs(folder, makers):
    for name, make in makers.items():
        svgkit.write(os.path.join(IMAGES, folder, name + ".svg"), make())


def write_backgrounds():
    for make in backgrounds.BACKGROUND_MAKERS + introroof.ROOF_MAKERS:
        b = make()
        src = os.path.join(SRC, b.name + ".svg")
        png = os.path.join(IMAGES, "background", b.name + ".png")
        svgkit.write(src, b.svg())
        svgkit.render(src, png, backgrounds.RASTER_W)


def write_fragment():
    os.makedirs(os.path.dirname(FRAGMENT), exist_ok=True)
    with open(FRAGMENT, "w", encoding="utf-8") as fh:
        json.dump(prefabs.fragment(), fh, indent=1, ensure_ascii=False)
        fh.write("\n")


def main():
    write_svgs("skybox", props.PROP_IMAGES)
    write_svgs(os.path.join("skybox", "sun"), faces.SUN_IMAGES)
    write_svgs(os.path.join("skybox", "moon"), faces.MOON_IMAGES)
    write_backgrounds()
    write_fragment()


if __name__ == "__main__":
    main()
