#!/usr/bin/env python3
"""Collects the licence data that the game's licence screen shows, at build time.

The platform (SDL) and the libraries and assets that the game incorporates come from installed
packages: Debian's copyright files (/usr/share/doc/<package>/copyright, machine-readable where the
package has one) and, for the interface font, its npm package. The result is one JSON file:

    {"platform": {"name", "url", "license", "package", "version"},
     "components": [{"name", "package", "parts": [{"copyright": [...], "license"}]}],
     "licenses": [{"name", "text"}]}

Usage: collect_licenses.py --out FILE [--target desktop|web] [--npm-dir DIR] [--doc-dir DIR]
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys

DOC_DIR = "/usr/share/doc"
COMMON_LICENSES = "/usr/share/common-licenses"

PLATFORM = {"name": "SDL", "packages": ["libsdl2-2.0-0", "libsdl2-dev"], "license": "zlib/libpng",
            "url": "https://www.libsdl.org/"}

# What the game incorporates besides the platform, in the order shown. "files": the copyright
# stanzas (by their Files patterns) that describe what the game uses; "plain": how to read a
# copyright file that is not machine-readable (the licence's name and where its text starts
# and ends).
COMPONENTS = [
    {"name": "Box2D", "packages": ["libbox2d2", "libbox2d-dev"], "files": ["*"]},
    {"name": "FreeType", "packages": ["libfreetype6", "libfreetype-dev"], "files": ["*"]},
    {"name": "OpenAL Soft", "packages": ["libopenal1", "libopenal-dev"], "files": ["*"],
     "targets": ["desktop"]},
    {"name": "Fontconfig", "packages": ["libfontconfig1", "libfontconfig-dev"], "targets": ["desktop"],
     "plain": {"license": "Fontconfig", "from": r"^Permission to use", "until": None}},
    {"name": "stb (stb_image, stb_image_write, stb_vorbis)", "packages": ["libstb0", "libstb-dev"],
     "files": ["*"]},
    {"name": "JSON for Modern C++ (nlohmann/json)", "packages": ["nlohmann-json3-dev"], "files": ["*"]},
    {"name": "Emscripten runtime", "packages": ["emscripten"], "files": ["*"], "targets": ["web"]},
    {"name": "Bangers font", "npm": "@expo-google-fonts/bangers", "font_file": "assets/fonts/Bangers-Regular.ttf",
     "license": "OFL-1.1"},
    {"name": "Fluid (R3) General MIDI SoundFont: the instruments our music is played with",
     "packages": ["fluid-soundfont-gm"],
     "plain": {"license": "MIT", "from": r"^\s*Permission is hereby granted", "until": r"^The Debian packaging"}},
]


# --- machine-readable copyright files --------------------------------------------------------

def paragraphs(text):
    """The paragraphs of a copyright file, each a list of (field, [value lines])."""
    result, current, field = [], [], None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if current:
                result.append(current)
            current, field = [], None
            continue
        if line[0] in " \t" and field is not None:
            value = line[1:] if line.startswith(" ") else line.lstrip("\t")
            field[1].append("" if value.strip() == "." else value)
            continue
        m = re.match(r"^([A-Za-z][A-Za-z0-9-]*):\s?(.*)$", line)
        if m:
            field = (m.group(1), [m.group(2)] if m.group(2).strip() else [])
            current.append(field)
    return result


def fields(paragraph, name):
    """Every value line of the fields of this name."""
    return [v for (k, lines) in paragraph if k.lower() == name.lower() for v in lines]


def first(paragraph, name):
    for k, lines in paragraph:
        if k.lower() == name.lower():
            return lines
    return None


def holder(line):
    """A rights holder without the word Copyright and the sign in front."""
    line = line.strip().rstrip(",")
    line = re.sub(r"^(copyright\s*)?(\(c\)|©)?\s*", "", line, flags=re.I)
    return " ".join(line.split())


def license_names(expression):
    """The licences an expression such as "public-domain or Expat" names."""
    names = re.split(r"\s*(?:\bor\b|\band\b|,)\s*", expression)
    return [n.strip() for n in names if n.strip()]


def common_license(name):
    base = name.rstrip("+")
    path = os.path.join(COMMON_LICENSES, base)
    if os.path.isfile(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().rstrip()
    return None


class Dep5:
    """A machine-readable copyright file."""

    def __init__(self, text):
        self.paras = paragraphs(text)
        self.header = self.paras[0] if self.paras and first(self.paras[0], "Format") is not None else []
        self.files = [p for p in self.paras if first(p, "Files") is not None]
        self.standalone = [p for p in self.paras if first(p, "Files") is None and first(p, "License") is not None
                           and p is not self.header]

    def parts(self, patterns):
        out = []
        for p in self.files:
            globs = " ".join(fields(p, "Files")).split()
            if not any(g in globs for g in patterns):
                continue
            lic = first(p, "License") or [""]
            holders = [holder(h) for h in fields(p, "Copyright") if holder(h)]
            out.append({"copyright": holders, "license": lic[0].strip()})
        return out

    def license_text(self, name):
        for p in self.standalone:
            lines = first(p, "License")
            if lines and lines[0].strip() == name and len(lines) > 1:
                return "\n".join(lines[1:]).rstrip()
        for p in self.files:
            lines = first(p, "License")
            if lines and lines[0].strip() == name and len(lines) > 1:
                return "\n".join(lines[1:]).rstrip()
        return None

    def source(self):
        src = first(self.header, "Source") or []
        return src[0].strip() if src else None


def is_dep5(text):
    return text.lstrip().lower().startswith("format:")


# --- other sources -------------------------------------------------------------------------------

def plain_component(text, rule):
    """Rights holders and licence text of a copyright file in free form."""
    lines = text.splitlines()
    holders = []
    for line in lines:
        m = re.match(r"^\s*Copyright\s*(?:©|\(c\))\s*(.+)$", line, flags=re.I)
        if m:
            holders.append(m.group(1).strip())
    start = next((i for i, l in enumerate(lines) if re.search(rule["from"], l)), None)
    body = []
    if start is not None:
        for l in lines[start:]:
            if rule["until"] and re.search(rule["until"], l):
                break
            body.append(l)
    dedent = min((len(l) - len(l.lstrip()) for l in body if l.strip()), default=0)
    return holders, "\n".join(l[dedent:] for l in body).strip()


def font_names(path):
    """The copyright and licence entries (name IDs 0 and 13) of a TrueType font."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        count = struct.unpack(">H", data[4:6])[0]
        for i in range(count):
            tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            if tag != b"name":
                continue
            _, n, strings = struct.unpack(">HHH", data[offset:offset + 6])
            found = {}
            for j in range(n):
                pid, _, _, nid, length, off = struct.unpack(">HHHHHH", data[offset + 6 + 12 * j:offset + 18 + 12 * j])
                raw = data[offset + strings + off:offset + strings + off + length]
                if nid in (0, 13) and nid not in found:
                    found[nid] = raw.decode("utf-16-be" if pid in (0, 3) else "latin-1", errors="replace")
            return found
    except (OSError, struct.error):
        pass
    return {}


def npm_component(comp, npm_dir):
    """The font's rights holders and licence text from its npm package (or the font itself)."""
    folder = os.path.join(npm_dir, comp["npm"])
    path = os.path.join(folder, "LICENSE_FONT")
    if os.path.isfile(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        lines = text.splitlines()
        start = next((i for i, l in enumerate(lines) if l.startswith("----")), 0)
        holders = [holder(l) for l in lines[:start] if re.match(r"^\s*Copyright", l)]
        return holders, "\n".join(lines[start:]).strip()
    names = font_names(comp["font_file"])
    if names:
        return [holder(names.get(0, ""))], names.get(13, "").strip()
    return None, None


def package_version(package):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
        return out.stdout.strip() or None
    except OSError:
        return None


def read_copyright(packages, doc_dir):
    for pkg in packages:
        path = os.path.join(doc_dir, pkg, "copyright")
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                return pkg, f.read()
    return None, None


# --- putting it together -------------------------------------------------------------------------

class Collector:
    def __init__(self, doc_dir, npm_dir, warn):
        self.doc_dir, self.npm_dir, self.warn = doc_dir, npm_dir, warn
        self.licenses = {}  # name -> text, in the order first met

    def add_license(self, name, text):
        """Keeps the first text met for a name; a short notice of a licence whose full text
        Debian ships (the GPL family, Apache, MPL) is followed by that text."""
        if not name or name in self.licenses:
            return
        full = common_license(name)
        if full and (not text or len(text) < len(full) // 2):
            text = (text + "\n\n" + full) if text else full
        if text:
            self.licenses[name] = text

    def platform(self):
        pkg, text = read_copyright(PLATFORM["packages"], self.doc_dir)
        out = {"name": PLATFORM["name"], "url": PLATFORM["url"], "license": "", "package": pkg,
               "version": package_version(pkg) if pkg else None}
        if not text:
            self.warn("no copyright file for " + PLATFORM["name"])
            return out
        if is_dep5(text):
            d = Dep5(text)
            out["license"] = d.license_text(PLATFORM["license"]) or ""
            if d.source() and d.source().startswith("http"):
                out["url"] = d.source()
        return out

    def component(self, comp):
        if "npm" in comp:
            holders, text = npm_component(comp, self.npm_dir)
            if holders is None:
                self.warn("no licence found for " + comp["name"])
                return None
            self.add_license(comp["license"], text)
            return {"name": comp["name"], "package": "npm:" + comp["npm"],
                    "parts": [{"copyright": holders, "license": comp["license"]}]}
        pkg, text = read_copyright(comp["packages"], self.doc_dir)
        if not text:
            self.warn("no copyright file for " + comp["name"] + " (" + ", ".join(comp["packages"]) + ")")
            return None
        if is_dep5(text) and "files" in comp:
            d = Dep5(text)
            parts = d.parts(comp["files"])
            for part in parts:
                for name in license_names(part["license"]):
                    self.add_license(name, d.license_text(name) or common_license(name))
        else:
            holders, body = plain_component(text, comp["plain"])
            parts = [{"copyright": holders, "license": comp["plain"]["license"]}]
            self.add_license(comp["plain"]["license"], body)
        return {"name": comp["name"], "package": pkg, "parts": parts}

    def collect(self, target):
        data = {"platform": self.platform(), "components": [], "licenses": []}
        for comp in COMPONENTS:
            if target not in comp.get("targets", ["desktop", "web"]):
                continue
            c = self.component(comp)
            if c:
                data["components"].append(c)
        data["licenses"] = [{"name": n, "text": t} for n, t in self.licenses.items()]
        return data


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--target", choices=["desktop", "web"], default="desktop")
    ap.add_argument("--npm-dir", default="build/npm/node_modules")
    ap.add_argument("--doc-dir", default=DOC_DIR)
    args = ap.parse_args(argv)
    warn = lambda text: print("collect_licenses: warning: " + text, file=sys.stderr)
    data = Collector(args.doc_dir, args.npm_dir, warn).collect(args.target)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
