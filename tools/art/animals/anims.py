"""The four clips every animal plays: idle, walk, throw and death.

One motion for the whole family, tuned per animal by a few numbers on the species class
(tail wag, ear flap). Keys are offsets from each part's rest pose, turned into absolute rig
positions (rig px relative to the parent) and angles in degrees.
"""
import math

IDLE_LEN = 2.4
WALK_LEN = 0.6
THROW_LEN = 0.9
THROW_AT = 0.34       # the ball leaves the paw here
DEATH_LEN = 0.7
DEATH_AT = 0.12       # the moment of death: the body starts its fall


def _r(v):
    return round(v, 2) + 0.0   # + 0.0 turns -0.0 into 0.0


class ClipBuilder:
    def __init__(self, rest, length, loop):
        self.rest = rest          # part name -> (x, y) rest position in rig px
        self.length = length
        self.loop = loop
        self.tracks = {}
        self.events = []

    def track(self, part, pos=None, rot=None):
        """pos: list of (t, dx, dy) offsets from rest; rot: list of (t, degrees)."""
        if part not in self.rest:
            return
        rx, ry = self.rest[part]
        tr = self.tracks.setdefault(part, {"pos": [], "rot": []})
        if pos is not None:
            tr["pos"] = [[_r(t), _r(rx + dx), _r(ry + dy)] for t, dx, dy in pos]
        if rot is not None:
            tr["rot"] = [[_r(t), _r(a)] for t, a in rot]

    def sampled(self, part, fpos=None, frot=None, n=8):
        """Keys sampled from functions of the phase (0 to 1) over the clip."""
        ts = [self.length * i / n for i in range(n + 1)]
        pos = [(t,) + tuple(fpos(t / self.length)) for t in ts] if fpos else [(0, 0, 0)]
        rot = [(t, frot(t / self.length)) for t in ts] if frot else [(0, 0)]
        self.track(part, pos, rot)

    def rest_track(self, part):
        self.track(part, [(0, 0, 0)], [(0, 0)])

    def out(self):
        return {"length": self.length, "loop": self.loop, "tracks": self.tracks,
                "events": [[_r(t), n] for t, n in self.events]}


def _s(p, k=1.0):
    return math.sin(2 * math.pi * p * k)


def build(animal, rest):
    """All four clips for an animal; rest maps part names to rest positions (rig px)."""
    moving = ["Body", "Head", "FootLeft", "FootRight", "ArmRight", "ArmLeft", "Tail"]
    moving += [n for n in animal.flaps]
    clips = {}

    # ---- idle: slow breathing, a small nod, the tail and ears at ease -------------------------
    c = ClipBuilder(rest, IDLE_LEN, True)
    c.sampled("Body", lambda p: (0, 12 * (1 - math.cos(2 * math.pi * p)) / 2), lambda p: 0)
    c.sampled("Head", lambda p: (0, 6 * (1 - math.cos(2 * math.pi * p - 0.5)) / 2),
              lambda p: 2.5 * _s(p))
    c.sampled("ArmRight", None, lambda p: 5 * _s(p))
    c.sampled("ArmLeft", None, lambda p: -5 * _s(p))
    beats = animal.tail_idle_beats
    c.sampled("Tail", None, lambda p: animal.tail_idle * _s(p, beats), 4 * beats)
    for name, amp in animal.flaps.items():
        c.sampled(name, None, lambda p, a=amp: a * 0.5 * _s(p, 1) + a * 0.25 * _s(p, 3))
    for part in moving:
        if part not in c.tracks:
            c.rest_track(part)
    clips["idle"] = c

    # ---- walk: stepping on the spot, two steps per cycle --------------------------------------
    c = ClipBuilder(rest, WALK_LEN, True)
    n = 12
    c.sampled("Body", lambda p: (0, -22 * abs(_s(p))), lambda p: 3 * _s(p), n)
    c.sampled("Head", lambda p: (0, 4 * abs(_s(p))), lambda p: -3 * _s(p), n)
    c.sampled("FootLeft", lambda p: (2 * _s(p), -34 * max(0.0, _s(p))),
              lambda p: -14 * max(0.0, _s(p)), n)
    c.sampled("FootRight", lambda p: (-2 * _s(p), -34 * max(0.0, -_s(p))),
              lambda p: -14 * max(0.0, -_s(p)), n)
    c.sampled("ArmRight", None, lambda p: 22 * _s(p), n)
    c.sampled("ArmLeft", None, lambda p: -22 * _s(p), n)
    c.sampled("Tail", None, lambda p: animal.tail_walk * _s(p, 2), n)
    for name, amp in animal.flaps.items():
        c.sampled(name, None, lambda p, a=amp: a * _s(p, 2), n)
    for part in moving:
        if part not in c.tracks:
            c.rest_track(part)
    clips["walk"] = c

    # ---- throw: swing the paw back, bowl it forward and up, follow through ----------------
    # (an underarm swing keeps the big ball off the face during the wind-up)
    c = ClipBuilder(rest, THROW_LEN, False)
    t = [0.0, 0.24, THROW_AT, 0.44, 0.66, THROW_LEN]
    c.track("ArmRight", [(x, 0, 0) for x in t],
            list(zip(t, [0, 112, -78, -100, -20, 0])))
    c.track("ArmLeft", [(x, 0, 0) for x in t], list(zip(t, [0, -25, 35, 45, 10, 0])))
    c.track("Body", list(zip(t, [0, -10, 6, 8, 2, 0], [0, 4, -6, -2, 0, 0])),
            list(zip(t, [0, -14, 9, 12, 3, 0])))
    c.track("Head", list(zip(t, [0] * 6, [0] * 6)), list(zip(t, [0, -6, 5, 7, 2, 0])))
    c.track("FootLeft", list(zip(t, [0] * 6, [0, 0, 0, 0, 0, 0])), list(zip(t, [0, 6, -4, -6, 0, 0])))
    c.track("FootRight", list(zip(t, [0, 0, 6, 6, 2, 0], [0, -14, 0, 0, 0, 0])),
            list(zip(t, [0, -10, 4, 4, 0, 0])))
    c.track("Tail", [(0, 0, 0)], list(zip(t, [0, 18, -14, -16, 4, 0])))
    for name, amp in animal.flaps.items():
        c.track(name, [(0, 0, 0)], list(zip(t, [0, -amp, amp, amp * 0.6, 0, 0])))
    c.events.append((THROW_AT, "throw"))
    for part in moving:
        if part not in c.tracks:
            c.rest_track(part)
    clips["throw"] = c

    # ---- death: a shocked flinch, arms flung up, then a stiff pose --------------------------
    c = ClipBuilder(rest, DEATH_LEN, False)
    t = [0.0, 0.1, 0.3, DEATH_LEN]
    c.track("Body", list(zip(t, [0, -6, -2, -3], [0, -44, -22, -26])), list(zip(t, [0, -14, -7, -9])))
    c.track("Head", list(zip(t, [0, 0, 0, 0], [0, -10, -5, -6])), list(zip(t, [0, -12, -5, -7])))
    c.track("ArmRight", [(0, 0, 0)], list(zip(t, [0, -125, -100, -108])))
    c.track("ArmLeft", [(0, 0, 0)], list(zip(t, [0, 115, 92, 98])))
    c.track("FootLeft", list(zip(t, [0, -8, -6, -6], [0, -20, -10, -12])), list(zip(t, [0, 22, 14, 16])))
    c.track("FootRight", list(zip(t, [0, 8, 6, 6], [0, -24, -12, -14])), list(zip(t, [0, -26, -16, -18])))
    c.track("Tail", [(0, 0, 0)], list(zip(t, [0, -34, -22, -26])))
    for name, amp in animal.flaps.items():
        c.track(name, [(0, 0, 0)], list(zip(t, [0, -amp * 1.6, -amp, -amp * 1.2])))
    c.events.append((DEATH_AT, "death"))
    for part in moving:
        if part not in c.tracks:
            c.rest_track(part)
    clips["death"] = c

    if animal.tail_on_head:
        for clip in clips.values():
            _tail_follows_head(clip, rest)
    return {"clips": {k: v.out() for k, v in clips.items()}}


def _tail_follows_head(clip, rest):
    """The game moves this tail by the head's offsets; write the same keys so the file agrees."""
    if "Tail" not in clip.tracks or "Head" not in clip.tracks:
        return
    hx, hy = rest["Head"]
    tx, ty = rest["Tail"]
    clip.tracks["Tail"]["pos"] = [[k[0], _r(tx + k[1] - hx), _r(ty + k[2] - hy)]
                                  for k in clip.tracks["Head"]["pos"]]
