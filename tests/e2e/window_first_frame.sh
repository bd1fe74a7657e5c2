#!/usr/bin/env bash
# The window on an X server of its own (Xvfb, black screen): its first picture is the intro's sky
# colour all over (shown before GL is up, never black or garbage), the intro then draws through
# GL in the same window, it is drawn again whole after another window covered it, a key pressed
# in the window reaches the game (it skips the intro), and the window's close button ends the
# program.
set -euo pipefail
game=$1
if ! command -v Xvfb > /dev/null; then echo "skipped: no Xvfb"; exit 0; fi
tmp=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

display=
for d in $(seq 460 520); do
  if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then display=":$d"; break; fi
done
[ -n "$display" ] || { echo "no free display number"; exit 1; }
Xvfb "$display" -screen 0 640x360x24 -br -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

DISPLAY=$display HOME=$tmp XDG_DATA_HOME=$tmp/data SDL_AUDIODRIVER=dummy python3 - "$game" <<'EOF'
import ctypes, ctypes.util, os, subprocess, sys, time

SKY = (63, 157, 226)  # AppConfig's starting colour (project_settings.cpp)

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetSubImage.restype = ctypes.POINTER(XImage)
x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                           ctypes.c_int, ctypes.c_int]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("cannot open the X display")
root = x.XDefaultRootWindow(dpy)

image = x.XGetImage(dpy, root, 0, 0, 640, 360, 0xFFFFFFFF, 2)  # ZPixmap, read into again below

def colours():
    """How often each colour appears on a grid over the screen."""
    x.XGetSubImage(dpy, root, 0, 0, 640, 360, 0xFFFFFFFF, 2, image, 0, 0)
    im = image.contents
    px = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    bpp = im.bits_per_pixel // 8
    seen = {}
    for yy in range(0, 360, 6):
        for xx in range(0, 640, 6):
            o = yy * im.bytes_per_line + xx * bpp
            c = (px[o + 2], px[o + 1], px[o])
            seen[c] = seen.get(c, 0) + 1
    return seen

trace = os.path.join(os.environ["HOME"], "trace.jsonl")
game = subprocess.Popen([sys.argv[1], "--window=640x360", "--quit-after=30", "--trace=" + trace],
                        stdin=subprocess.DEVNULL,
                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

def fail(text):
    if game.poll() is None:
        game.kill()
    print(text)
    print("game output:", game.communicate()[1][-2000:])
    sys.exit(1)

# The first lit picture: the sky colour wherever the screen is lit, and the window's whole area.
first = None
deadline = time.monotonic() + 20
while first is None and time.monotonic() < deadline and game.poll() is None:
    seen = colours()
    if sum(n for c, n in seen.items() if c != (0, 0, 0)) > 0:
        first = seen
    else:
        time.sleep(0.005)
if first is None:
    fail("no picture")
if set(first) != {SKY}:
    fail(f"the first picture is not the sky colour all over: {sorted(first.items(), key=lambda kv: -kv[1])[:5]}")

# Then the intro draws: many colours (clouds, sun, skyline) in the same window.
drawn = False
deadline = time.monotonic() + 20
while not drawn and time.monotonic() < deadline and game.poll() is None:
    time.sleep(0.2)
    drawn = len(colours()) > 20
if not drawn:
    fail("the intro never drew over the sky colour")

# Another window put over it and taken away again: the X server fills what it uncovers with the
# sky colour, and the game shows its frame there again whole (a software driver shows only what
# changed from one frame to the next).
class SetAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

def sky_share():
    seen = colours()
    return seen.get(SKY, 0) / sum(seen.values())

before = sky_share()
cover = x.XCreateSimpleWindow(dpy, root, 0, 0, 640, 360, 0, 0, 0xFF00FF)
attributes = SetAttributes(override_redirect=1)  # on top without a window manager
x.XChangeWindowAttributes(dpy, cover, 1 << 9, ctypes.byref(attributes))  # CWOverrideRedirect
x.XMapRaised(dpy, cover)
x.XFlush(dpy)
time.sleep(0.5)
x.XDestroyWindow(dpy, cover)
x.XFlush(dpy)
time.sleep(0.5)
after = sky_share()
if after > before + 0.2:
    fail(f"the uncovered window was not drawn again: sky colour on {after:.0%} of it, {before:.0%} before")

children = ctypes.POINTER(ctypes.c_ulong)()
count = ctypes.c_uint()
r, p = ctypes.c_ulong(), ctypes.c_ulong()
x.XQueryTree(dpy, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(count))
windows = [children[i] for i in range(count.value)]
if len(windows) != 1:
    fail(f"{len(windows)} top-level windows instead of one")

# A key pressed with the window focused (through the XTEST extension, as a keyboard would).
xtst = ctypes.util.find_library("Xtst")
if xtst:
    t = ctypes.CDLL(xtst)
    t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSetInputFocus(dpy, windows[0], 1, 0)  # RevertToPointerRoot, CurrentTime
    space = x.XKeysymToKeycode(dpy, 0x20)
    time.sleep(0.2)
    t.XTestFakeKeyEvent(dpy, space, 1, 0)
    t.XTestFakeKeyEvent(dpy, space, 0, 0)
    x.XFlush(dpy)
    left = False
    deadline = time.monotonic() + 10
    while not left and time.monotonic() < deadline and game.poll() is None:
        time.sleep(0.1)
        with open(trace) as f:
            left = any('"event":"intro_leave"' in line and '"by":"input"' in line for line in f)
    if not left:
        fail("the key did not reach the game")
else:
    print("no XTEST library: the key press is left out")

# The close button (WM_DELETE_WINDOW, as a window manager sends it) ends the program.
ev = ClientMessage(type=33, window=windows[0], message_type=x.XInternAtom(dpy, b"WM_PROTOCOLS", 0), format=32)
ev.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(dpy, windows[0], 0, 0, ctypes.byref(ev))
x.XFlush(dpy)
try:
    code = game.wait(timeout=20)
except subprocess.TimeoutExpired:
    fail("the close button did not end the program")
if code != 0:
    fail(f"the program ended with {code}")
print("ok")
EOF
