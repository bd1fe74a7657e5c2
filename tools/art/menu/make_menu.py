#!/usr/bin/env python3
"""Regenerates the menu and HUD art, the round icons, the throwables, the coconut and the
throwables' prefab fragment. Run from anywhere: python3 tools/art/menu/make_menu.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMAGES = os.path.join(ROOT, "assets", "images")

import icons  # noqa: E402
import widgets  # noqa: E402
import throwables  # noqa: E402
import lettering  # noqa: E402
import level_snow  # noqa: E402


def main():
    written = []
    written += icons.write_all(os.path.join(IMAGES, "menu"))
    written += widgets.write_all(os.path.join(IMAGES, "menu"))
    written += lettering.write_all(os.path.join(IMAGES, "menu"))
    written += level_snow.write_all(os.path.join(IMAGES, "menu"))
    written += throwables.write_all(IMAGES, os.path.join(ROOT, "tools", "data", "fragments",
                                                         "throwables.json"))
    for p in written:
        print(os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
