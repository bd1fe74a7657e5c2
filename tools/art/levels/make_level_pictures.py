#!/usr/bin/env python3
"""Makes the level pictures of the level page from the game itself.

For each level the game runs its level still (--demo=levelshot:LEVEL: the level's sky and a
skyline from the level builder, with animals on the roofs) headless in a window of 1200 x 676,
and the screenshot is halved to 600 x 338 (each output pixel the mean of four) and written as
assets/images/menu/Level<Name>.png. The seeds pick skylines in which every animal stands on a
roof.

Usage: make_level_pictures.py [--game build/release/wimmelpottz] [--out assets/images/menu]
Python standard library only.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

LEVELS = [  # demo word, picture name, seed
    ("day", "LevelCityDay", 1),
    ("night", "LevelCityNight", 2),
    ("island", "LevelTropicIsland", 5),
]
SIZE = (600, 338)
SHOT_AT = 1.0  # seconds: the sky has settled, the figures stand


def read_png(path):
    """Width, height and rows of RGBA bytes of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA without interlace")
    channels = 4 if color == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line) if channels == 4 else _to_rgba(line))
        prev = line
    return width, height, rows


def _to_rgba(line):
    out = bytearray()
    for i in range(0, len(line), 3):
        out += line[i:i + 3] + b"\xff"
    return bytes(out)


def halve(width, height, rows):
    """Each output pixel is the mean of a 2 x 2 block (RGB only: the shot is opaque)."""
    w, h = width // 2, height // 2
    out = []
    for y in range(h):
        a, b = rows[2 * y], rows[2 * y + 1]
        line = bytearray(w * 3)
        for x in range(w):
            i = 8 * x
            for c in range(3):
                line[3 * x + c] = (a[i + c] + a[i + 4 + c] + b[i + c] + b[i + 4 + c] + 2) // 4
        out.append(bytes(line))
    return w, h, out


def write_png(path, width, height, rows):
    """An 8-bit RGB PNG, every row filtered by the row above, which packs smaller."""
    raw, prev = bytearray(), bytes(width * 3)
    for line in rows:
        raw.append(2)
        raw += bytes((line[i] - prev[i]) & 255 for i in range(len(line)))
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def shoot(game, level, seed, path):
    cmd = [game, "--headless", "--seed=%d" % seed, "--demo=levelshot:" + level,
           "--screenshot=%s@%.2f" % (path, SHOT_AT), "--quit-after=%.2f" % (SHOT_AT + 0.1)]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default="build/release/wimmelpottz")
    ap.add_argument("--out", default="assets/images/menu")
    args = ap.parse_args(argv)
    with tempfile.TemporaryDirectory() as tmp:
        for level, name, seed in LEVELS:
            shot = os.path.join(tmp, name + ".png")
            shoot(args.game, level, seed, shot)
            w, h, rows = halve(*read_png(shot))
            if (w, h) != SIZE:
                sys.exit("%s: the still is %d x %d, not %d x %d" % (name, 2 * w, 2 * h, 2 * SIZE[0], 2 * SIZE[1]))
            write_png(os.path.join(args.out, name + ".png"), w, h, rows)
            print("wrote", os.path.join(args.out, name + ".png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
