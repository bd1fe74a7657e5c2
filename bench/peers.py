"""Our game beside two open games of the same kind that Debian packages (Warmux and Hedgewars),
measured the same way: each runs in a 1280 x 720 screen of its own X server (Xvfb) with a fresh
HOME and SDL_AUDIODRIVER=dummy, and we take

  - the time from the launch to the first non-black frame: the root window is read every ~10 ms
    (XGetImage through libX11, or `xwd -root` where libX11 cannot be loaded) until at least
    0.5 % of its pixels are not black;
  - the resident memory (the process and its children) once it has settled, 10 s after it
    reached the state measured (a match where key presses or clicks get there, else its menu);
  - the whole-process CPU time (utime + stime of the process and its children, /proc/PID/stat)
    over the 10 s after that, as a share of one core.

The peers are installed with apt-get when missing (sudo when not root). A peer that cannot be
installed or started is reported as such; nothing here fails the benchmark run. Every process
started here is ended (its whole process group) before the next one starts.
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SCREEN = (1280, 720)
CLK_TCK = os.sysconf("SC_CLK_TCK")


def log(text):
    print(text, file=sys.stderr, flush=True)


# --- reading the screen ---------------------------------------------------------------------


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads the root window of one X display as raw pixel rows."""

    def __init__(self, display):
        self.display = display
        self.x = None
        self.dpy = None
        self.image = None
        name = ctypes.util.find_library("X11")
        if name:
            try:
                x = ctypes.CDLL(name)
                x.XOpenDisplay.restype = ctypes.c_void_p
                x.XOpenDisplay.argtypes = [ctypes.c_char_p]
                x.XDefaultRootWindow.restype = ctypes.c_ulong
                x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
                x.XGetImage.restype = ctypes.POINTER(_XImage)
                x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
                x.XGetSubImage.restype = ctypes.POINTER(_XImage)
                x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                                           ctypes.POINTER(_XImage), ctypes.c_int, ctypes.c_int]
                x.XCloseDisplay.argtypes = [ctypes.c_void_p]
                x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
                self.x = x
            except (OSError, AttributeError):
                self.x = None

    def _open(self):
        if self.dpy is None:
            self.dpy = self.x.XOpenDisplay(self.display.encode())
            if not self.dpy:
                self.dpy = None
                return False
            self.root = self.x.XDefaultRootWindow(self.dpy)
        return True

    def grab(self):
        """(width, height, bytes per line, bytes per pixel, pixels) or None."""
        if self.x is not None and self._open():
            w, h = SCREEN
            if self.image is None:
                self.image = self.x.XGetImage(self.dpy, self.root, 0, 0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
                if not self.image:
                    return None
            else:  # into the same image: no allocation per frame
                self.x.XGetSubImage(self.dpy, self.root, 0, 0, w, h, 0xFFFFFFFF, 2, self.image, 0, 0)
            im = self.image.contents
            return (im.width, im.height, im.bytes_per_line, im.bits_per_pixel // 8,
                    ctypes.string_at(im.data, im.bytes_per_line * im.height))
        return grab_xwd(self.display)

    def close(self):
        if self.dpy is not None:
            self.x.XCloseDisplay(self.dpy)  # frees the image with the connection's other state
            self.dpy = None
            self.image = None


def grab_xwd(display):
    """The root window through `xwd -root -silent`, parsed from its header."""
    try:
        data = subprocess.run(["xwd", "-root", "-silent", "-display", display], capture_output=True,
                              timeout=10).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    if len(data) < 100:
        return None
    h = struct.unpack(">25I", data[:100])
    header_size, width, height, bits_per_pixel, bytes_per_line, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    start = header_size + 12 * ncolors
    return width, height, bytes_per_line, bits_per_pixel // 8, data[start:start + bytes_per_line * height]


def lit_fraction(grabbed):
    """The share of pixels that are not black (counted per colour byte, an estimate that is
    exact for grey and close enough for a first frame)."""
    w, h, bpl, bpp, px = grabbed
    if bpp == 4:  # one pad byte per pixel: leave it out
        lit = sum(len(px[c::4]) - px[c::4].count(0) for c in range(3))
    else:
        lit = len(px) - px.count(0)
    return lit / 3.0 / max(1, w * h)


def save_png(grabbed, path):
    """A grabbed screen as PNG (for a look at what a peer showed)."""
    import zlib
    w, h, bpl, bpp, px = grabbed
    rows = []
    for y in range(h):
        r = px[y * bpl:y * bpl + w * bpp]
        out = bytearray(w * 3)
        out[0::3], out[1::3], out[2::3] = r[2::bpp], r[1::bpp], r[0::bpp]
        rows.append(b"\0" + bytes(out))

    def chunk(t, b):
        return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 1)) + chunk(b"IEND", b""))


# --- processes ------------------------------------------------------------------------------


def tree(pid):
    """pid and all its descendants that are alive."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError):
            pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += children.get(p, [])
    return out


def cpu_seconds(pids):
    total = 0.0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime
        except (OSError, IndexError, ValueError):
            pass
    return total


def rss_mib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def stop(proc, grace=3.0):
    """Ends a process started in a session of its own, with everything it started."""
    if proc is None or proc.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            continue


class Xvfb:
    """An X server of its own (black root window, 1280 x 720 x 24)."""

    def __init__(self):
        self.proc = None
        self.display = None

    def __enter__(self):
        for d in range(140, 400):
            if not os.path.exists(f"/tmp/.X11-unix/X{d}") and not os.path.exists(f"/tmp/.X{d}-lock"):
                self.display = f":{d}"
                break
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-br",
                                      "-nolisten", "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
                break
            if self.proc.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.02)
        time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        stop(self.proc)


def xdotool(display, *args):
    try:
        return subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=display),
                              capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.TimeoutExpired):
        return ""


def window_origin(display, name):
    """The top left corner of the first visible window whose title matches name, or None."""
    for wid in xdotool(display, "search", "--onlyvisible", "--name", name).split():
        out = xdotool(display, "getwindowgeometry", wid)
        for line in out.splitlines():
            if "Position:" in line:
                x, y = line.split("Position:")[1].split()[0].split(",")
                return int(x), int(y)
    return None


# --- the programs ---------------------------------------------------------------------------


class Program:
    """One program to measure. `argv` is run in `cwd` with a fresh HOME; `prepare(home)` may
    write its settings first; `drive(run)` may take it from its first screen into a match and
    returns what it reached ("match" or "menu")."""

    def __init__(self, name, argv, packages=(), cwd=None, env=None, prepare=None, drive=None):
        self.name, self.argv, self.packages, self.cwd = name, argv, list(packages), cwd
        self.extra_env, self.prepare, self.drive = env or {}, prepare, drive


class Run:
    """A program running under its own Xvfb."""

    def __init__(self, program, scratch, tag):
        self.program = program
        self.home = tempfile.mkdtemp(prefix=f"home_{tag}_", dir=scratch)
        self.log_path = os.path.join(scratch, f"{tag}.log")
        self.proc = None
        self.display = None

    def start(self, display):
        self.display = display
        if self.program.prepare:
            self.program.prepare(self.home)
        env = dict(os.environ, HOME=self.home, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("XAUTHORITY", None)
        env.update(self.program.extra_env)
        self.logf = open(self.log_path, "w")
        for attempt in range(5):
            self.launched = time.monotonic()
            try:
                self.proc = subprocess.Popen(self.program.argv, cwd=self.program.cwd, env=env,
                                             stdin=subprocess.DEVNULL, stdout=self.logf, stderr=subprocess.STDOUT,
                                             start_new_session=True)
                break
            except OSError:  # our binary linked again by a build during the run
                if attempt == 4:
                    raise
                time.sleep(2.0)

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def output(self):
        self.logf.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def stop(self):
        stop(self.proc)
        self.logf.close()


def first_lit_frame(run, screen, timeout=30.0, threshold=0.005, interval=0.010):
    """Seconds from the launch to the end of the first read of the screen that is lit, or None."""
    while time.monotonic() - run.launched < timeout:
        t = time.monotonic()
        grabbed = screen.grab()
        done = time.monotonic()
        if grabbed and lit_fraction(grabbed) >= threshold:
            return done - run.launched
        if not run.alive():
            return None
        time.sleep(max(0.0, interval - (done - t)))
    return None


def measure(program, scratch, launches=3, settle=10.0, window=10.0, shots=None):
    """Launch-to-first-lit-frame (median of `launches` launches), then in the last launch the
    state reached, the resident memory after `settle` seconds in it and the CPU over `window`
    seconds. Returns a dict; "error" says why a figure is missing."""
    res = {"first_frame": [], "state": None}
    for i in range(launches):
        last = i == launches - 1
        run = Run(program, scratch, f"{program.name.lower()}{i}")
        try:
            with Xvfb() as x:
                screen = Screen(x.display)
                try:
                    run.start(x.display)
                    t = first_lit_frame(run, screen)
                    if t is None:
                        res["error"] = "no picture within 30 s" if run.alive() else "exited at start"
                        tail = run.output().strip().splitlines()[-3:]
                        if tail:
                            res["error"] += ": " + " / ".join(tail)[:200]
                        return res
                    res["first_frame"].append(t * 1000.0)
                    if not last or window <= 0:
                        continue
                    state = program.drive(run) if program.drive else "match"
                    res["state"] = state
                    if not run.alive():
                        res["error"] = "exited while being measured"
                        return res
                    reached = time.monotonic()
                    time.sleep(max(0.0, settle - (time.monotonic() - reached)))
                    pids = tree(run.proc.pid)
                    res["rss_settled"] = rss_mib(pids)
                    c0, t0 = cpu_seconds(pids), time.monotonic()
                    time.sleep(window)
                    pids = tree(run.proc.pid)
                    res["cpu"] = (cpu_seconds(pids) - c0) / (time.monotonic() - t0)  # cores busy
                    res["rss_end"] = rss_mib(pids)
                    res["processes"] = len(pids)
                    if shots:
                        grabbed = screen.grab()
                        if grabbed:
                            save_png(grabbed, os.path.join(shots, f"{program.name.lower()}.png"))
                    if not run.alive():
                        res["error"] = "exited while being measured"
                finally:
                    screen.close()
                    run.stop()
        except (OSError, RuntimeError) as e:
            res["error"] = str(e)
            return res
    return res


# --- the peers: settings and the way into a match -------------------------------------------


def warmux_prepare(home):
    folder = os.path.join(home, ".config", "wormux")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "config.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<config>\n  <version>11.04</version>\n  <video>\n'
                f"    <width>{SCREEN[0]}</width>\n    <height>{SCREEN[1]}</height>\n"
                "    <full_screen>false</full_screen>\n  </video>\n</config>\n")


def warmux_drive(run):
    """Return on the main menu opens "Play", Return on the team page starts the game."""
    deadline = time.monotonic() + 30
    while "Load maps" not in run.output() and time.monotonic() < deadline and run.alive():
        time.sleep(0.1)
    time.sleep(2.0)
    xdotool(run.display, "key", "Return")
    time.sleep(3.0)
    xdotool(run.display, "key", "Return")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and run.alive():
        if "Starting a new game" in run.output():
            time.sleep(3.0)  # the map is loaded and the teams placed
            return "match"
        time.sleep(0.2)
    return "menu"


def hedgewars_prepare(home):
    folder = os.path.join(home, ".hedgewars")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write("[frontend]\nfirstLaunch=false\n\n[video]\nfullscreen=false\n"
                f"windowedWidth={SCREEN[0]}\nwindowedHeight={SCREEN[1]}\nwindowedMaximized=false\n")


def hedgewars_drive(run):
    """Clicks "Local game" on the main page, then "Simple game", which starts the engine with a
    match against the computer. The buttons are found from the frontend window's corner."""
    deadline = time.monotonic() + 30
    origin = None
    while origin is None and time.monotonic() < deadline and run.alive():
        origin = window_origin(run.display, "^Hedgewars")
        time.sleep(0.2)
    if origin is None:
        return "menu"
    time.sleep(3.0)
    if window_origin(run.display, "^Welcome"):  # a first-start dialog after all
        xdotool(run.display, "key", "Escape")
        time.sleep(1.0)
    ox, oy = origin
    for dx, dy in ((217, 361), (262, 131)):
        xdotool(run.display, "mousemove", str(ox + dx), str(oy + dy), "click", "1")
        time.sleep(1.5)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and run.alive():
        engine = [p for p in tree(run.proc.pid) if _comm(p) == "hwengine"]
        if engine:
            time.sleep(5.0)  # the map is made and the teams placed
            return "match"
        time.sleep(0.2)
    return "menu"


def _comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


PEERS = [
    Program("Warmux", ["/usr/games/warmux"], packages=["warmux", "warmux-data"],
            prepare=warmux_prepare, drive=warmux_drive),
    Program("Hedgewars", ["/usr/games/hedgewars"], packages=["hedgewars", "hedgewars-data"],
            prepare=hedgewars_prepare, drive=hedgewars_drive),
]


def installed(package):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status} ${Installed-Size}", package],
                             capture_output=True, text=True).stdout.split()
    except OSError:
        return None
    if len(out) == 2 and out[0] == "installed":
        return int(out[1]) / 1024.0  # KiB -> MiB
    return None


def install(packages):
    """apt-get install, quietly; True when all packages are there afterwards."""
    missing = [p for p in packages if installed(p) is None]
    if not missing:
        return True
    if not shutil.which("apt-get"):
        return False
    sudo = [] if os.geteuid() == 0 else ["sudo", "-n"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    log(f"peers: installing {' '.join(missing)} (apt-get)")
    apt = sudo + ["apt-get", "-o", "DPkg::Lock::Timeout=600", "-qq"]
    try:
        r = subprocess.run(apt + ["install", "-y", "--no-install-recommends"] + missing, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        if r.returncode != 0:  # perhaps an old package list
            subprocess.run(apt + ["update"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=600)
            subprocess.run(apt + ["install", "-y", "--no-install-recommends"] + missing, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return all(installed(p) is not None for p in packages)


def our_program(binary, root, args):
    return Program("Wimmelpottz", [binary, f"--window={SCREEN[0]}x{SCREEN[1]}"] + args, cwd=root)


def run_all(binary, root, scratch, quick, ours_only=False, shots=None):
    """Every figure of the section: {"ours_launch": ..., "ours_match": ..., "Warmux": ..., ...}."""
    launches, settle, window = (1, 5.0, 5.0) if quick else (5, 10.0, 10.0)
    res = {"quick": quick, "settle": settle, "window": window}
    if not shutil.which("Xvfb") and not install(["xvfb"]):
        res["error"] = "no Xvfb"
        return res
    if not ours_only and not shutil.which("xdotool"):
        install(["xdotool"])  # without it the peers are measured in their menus
    log("peers: ours, launched as a player would (the intro)")
    res["ours_launch"] = measure(our_program(binary, root, ["--quit-after=60"]), scratch, launches=launches,
                                 settle=0, window=0)
    log("peers: ours, launched into a self-playing match of five")
    res["ours_match"] = measure(our_program(binary, root, ["--scene=game", "--autoplay",
                                                           "--players=Cat,Dog,Monkey,Owl,Elephant",
                                                           "--quit-after=120"]),
                                scratch, launches=launches, settle=settle, window=window, shots=shots)
    if ours_only:
        return res
    for peer in PEERS:
        if not install(peer.packages) or not os.path.exists(peer.argv[0]):
            res[peer.name] = {"error": "could not be installed", "first_frame": []}
            continue
        log(f"peers: {peer.name}")
        res[peer.name] = measure(peer, scratch, launches=launches, settle=settle, window=window, shots=shots)
        res[peer.name]["installed_mib"] = sum(installed(p) or 0.0 for p in peer.packages)
    return res
