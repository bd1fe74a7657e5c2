"""Thin wrappers around the command-line audio tools (sox, oggenc) that the generators use."""
import os
import re
import subprocess
import zlib

ROOT_DIRS = {"sound": "assets/audio/sound", "music": "assets/audio/music"}


def run(cmd):
    """Run a command; fail loudly with its error output."""
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(cmd), res.stderr))
    return res


def stats(path):
    """sox's overall statistics of a file, as a dict of name -> number (first column)."""
    out = run(["sox", path, "-n", "stats"]).stderr
    result = {}
    for line in out.splitlines():
        m = re.match(r"^([A-Za-z][A-Za-z \-]*?)\s+(-?inf|-?[0-9.]+[kM]?)\b", line)
        if m:
            v = m.group(2)
            mult = {"k": 1e3, "M": 1e6}.get(v[-1], 1.0)
            result[m.group(1)] = float(v.rstrip("kM")) * mult
    return result


def info(path):
    """Duration (s), channels, sample rate and bit rate text of an audio file."""
    dur = float(run(["sox", "--i", "-D", path]).stdout)
    ch = int(run(["sox", "--i", "-c", path]).stdout)
    rate = int(float(run(["sox", "--i", "-r", path]).stdout))
    bitrate = run(["sox", "--i", "-B", path]).stdout.strip()
    return {"duration": dur, "channels": ch, "rate": rate, "bitrate": bitrate}


def encode(wav, ogg, quality):
    """Ogg Vorbis at the given oggenc quality, quietly; the stream serial number comes from the
    file name, so that encoding the same samples again gives the same bytes."""
    serial = zlib.crc32(os.path.basename(ogg).encode()) & 0x7FFFFFFF
    run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", ogg, wav])


def peak_db(path):
    """Highest sample level of a (decoded) file in dBFS."""
    return stats(path)["Pk lev dB"]
