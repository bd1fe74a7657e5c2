"""The shared anatomy of the animal family.

`Animal` draws a standard chibi animal (big head, big eyes, pear body, stubby feet, one front
arm that holds the ball) in one coordinate frame: nominal pixels, origin at the centre of the
collision circle, y down, feet on GROUND. The species in species.py override only what makes
them themselves (ears, snouts, horns, patterns, tails, colours).

A part is a list of paint items plus a joint (the point it turns around) and its parent; the
rig writer cuts the frame into part images and turns joints into rig positions.
"""
from geom import blob, curve, ellipse, poly, tube
from paint import DETAIL, INK, OUTLINE, Fill, Flat, Line, mix

GROUND = 128.0          # nominal y of the soles (512 rig px below the origin)
SOLE = GROUND - OUTLINE / 2
WHITE = "#ffffff"
PUPIL = "#2a1f33"
MOUTH_RED = "#8c2b3a"
TONGUE = "#f27a8a"
PINK = "#f59db0"
NOSE = "#3a2a36"


def _middle(items):
    from paint import items_bbox
    x0, y0, x1, y1 = items_bbox(items)
    return ((x0 + x1) / 2, (y0 + y1) / 2)


class Part:
    def __init__(self, name, parent, joint, z, items=None):
        self.name = name
        self.parent = parent
        self.joint = joint
        self.z = z
        self.items = items  # None: a bare joint


class Animal:
    name = "Animal"
    fur = "#f0a040"
    belly = "#fff1d6"
    paw = None            # colour of feet and hands; fur when None
    hand = None           # colour of the arms; paw colour when None
    blush = [((-8.0, -18.0), (9.0, 5.5)), ((52.0, -20.0), (7.0, 4.5))]
    blush_colour = "#ff6f91"
    iris = None           # eyes with a coloured iris (owl); None: big dark pupils
    # standard frame
    head_c = (6.0, -42.0)
    head_r = (60.0, 52.0)
    neck = (2.0, 16.0)
    body_c = (0.0, 64.0)
    eye_near = (4.0, -46.0)
    eye_far = (42.0, -46.0)
    eye_r = (15.0, 19.0)
    look = (3.0, 1.5)     # pupils shifted forward
    shoulder = (14.0, 34.0)
    paw_pos = (44.0, 62.0)
    back_shoulder = (-16.0, 36.0)
    hips = (-18.0, 16.0)  # x of FootLeft (back) and FootRight (front)
    hip_y = 96.0
    tail_base = (-32.0, 86.0)
    mouth_c = (26.0, -12.0)  # where the standard mouth sits
    # motion
    flaps = {}            # extra part name -> flap amplitude in degrees (ears)
    tail_idle = 8.0       # tail wag in idle and walk, degrees
    tail_walk = 14.0
    tail_idle_beats = 2   # wags of the tail per idle breath
    tail_on_head = False  # the game moves this tail with the head

    size = 1.0            # the whole drawing grows by this about the soles (not the lines)

    # ------------------------------------------------------------------ parts
    def parts(self):
        """The part tree, parents before children, grown by `size` about the ground point."""
        k = self.size
        if k == 1.0:
            return self.build_parts()

        def fn(p):
            return (p[0] * k, GROUND + (p[1] - GROUND) * k)
        out = []
        for part in self.build_parts():
            items = None if part.items is None else [it.mapped(fn) for it in part.items]
            out.append(Part(part.name, part.parent, fn(part.joint), part.z, items))
        return out

    def build_parts(self):
        p = [
            Part("FootLeft", "", (self.hips[0], self.hip_y), -3, self.foot(self.hips[0], True)),
            Part("FootRight", "", (self.hips[1], self.hip_y), -2, self.foot(self.hips[1], False)),
            Part("Body", "", self.body_joint(), 0, self.body()),
        ]
        tail = self.tail()
        if tail:
            p.append(Part("Tail", "Body", self.tail_base, self.tail_z(), tail))
        back = self.back_arm()
        if back:
            p.append(Part("ArmLeft", "Body", self.back_shoulder, -1, back))
        p.append(Part("Head", "Body", self.neck, 2, self.head()))
        p += self.head_extras()
        e = self.eye_parts()
        p += e
        p.append(Part("ArmRight", "Body", self.shoulder, 1, self.arm()))
        p.append(Part("Hold", "ArmRight", self.paw_pos, 0, None))
        return p

    def eye_parts(self):
        p = [Part("Eyes", "Head", self.eyes_centre(), 1, self.eyes_open()),
             Part("EyesClosed", "Head", self.eyes_centre(), 1, self.eyes_closed()),
             Part("EyesTilt", "Head", self.eyes_centre(), 1, self.eyes_dead())]
        face = self.face()
        if face:
            dead = self.face_dead()
            p.append(Part("Face", "Head", _middle(face), 1, face))
            p.append(Part("FaceTilt", "Head", _middle(dead), 1, dead))
        return p

    def head_extras(self):
        """Extra parts hanging from the head (flapping ears and the like)."""
        return []

    def tail_z(self):
        return -4

    def body_joint(self):
        # the body turns around its hips, so leaning keeps the feet under it
        return (self.body_c[0], self.body_c[1] + 30.0)

    def eyes_centre(self):
        return ((self.eye_near[0] + self.eye_far[0]) / 2, (self.eye_near[1] + self.eye_far[1]) / 2)

    # ------------------------------------------------------------------ colours
    def paw_colour(self):
        return self.paw or self.fur

    # ------------------------------------------------------------------ body
    def body_shape(self):
        cx, cy = self.body_c
        return blob([(cx, cy - 50), (cx + 27, cy - 44), (cx + 41, cy - 16), (cx + 44, cy + 16),
                     (cx + 34, cy + 40), (cx, cy + 48), (cx - 34, cy + 40), (cx - 42, cy + 14),
                     (cx - 36, cy - 18), (cx - 24, cy - 44)])

    def belly_shape(self):
        cx, cy = self.body_c
        return ellipse(cx + 12, cy + 12, 24, 30, -8)

    def body_details(self):
        return [Flat(self.belly_shape(), self.belly)] if self.belly else []

    def body(self):
        return [Fill(self.body_shape(), self.fur, details=self.body_details(),
                     hl=(0.3, 0.2, 0.16, 0.1))]

    # ------------------------------------------------------------------ feet and arms
    def foot_shape(self, hx):
        y = self.hip_y
        return blob([(hx - 9, y - 6), (hx + 9, y - 6), (hx + 10, y + 12), (hx + 17, y + 17),
                     (hx + 19, SOLE - 4), (hx + 11, SOLE), (hx - 9, SOLE), (hx - 14, SOLE - 5),
                     (hx - 11, y + 12)])

    def foot_details(self, hx):
        return []

    def foot(self, hx, back):
        col = self.paw_colour()
        if back:
            col = mix(col, INK, 0.12)
        return [Fill(self.foot_shape(hx), col, details=self.foot_details(hx),
                     hl=(0.35, 0.55, 0.2, 0.08))]

    def arm_shape(self):
        sx, sy = self.shoulder
        hx, hy = self.paw_pos
        return tube([(sx, sy), ((sx + hx) / 2 + 2, (sy + hy) / 2 - 3), (hx, hy)], 17, 21)

    def hand_colour(self):
        return self.hand or self.paw_colour()

    def arm_details(self):
        return []

    def arm(self):
        return [Fill(self.arm_shape(), self.hand_colour(), details=self.arm_details(),
                     hl=(0.4, 0.3, 0.2, 0.12))]

    def back_arm(self):
        sx, sy = self.back_shoulder
        sh = tube([(sx, sy), (sx - 14, sy + 14), (sx - 20, sy + 30)], 16, 19)
        return [Fill(sh, mix(self.hand_colour(), INK, 0.12), highlight=False)]

    def tail(self):
        return None

    # ------------------------------------------------------------------ head
    def head_shape(self):
        cx, cy = self.head_c
        rx, ry = self.head_r
        return blob([(cx, cy - ry), (cx + 0.66 * rx, cy - 0.86 * ry), (cx + 0.98 * rx, cy - 0.3 * ry),
                     (cx + 0.94 * rx, cy + 0.36 * ry), (cx + 0.6 * rx, cy + 0.86 * ry),
                     (cx, cy + ry), (cx - 0.6 * rx, cy + 0.86 * ry),
                     (cx - 0.94 * rx, cy + 0.36 * ry), (cx - 0.98 * rx, cy - 0.3 * ry),
                     (cx - 0.66 * rx, cy - 0.86 * ry)])

    def head_details(self):
        return []

    def behind_head(self):
        """Items drawn behind the head inside the head part (ears, horns, manes)."""
        return []

    def on_head(self):
        """Items drawn over the head inside the head part (muzzles, noses, whiskers)."""
        return []

    def head_colour(self):
        return self.fur

    def blush_items(self):
        return [Flat(ellipse(x, y, rx, ry), self.blush_colour, opacity=0.45)
                for (x, y), (rx, ry) in self.blush]

    def head(self):
        return (self.behind_head()
                + [Fill(self.head_shape(), self.head_colour(), details=self.head_details(),
                        hl=(0.3, 0.2, 0.17, 0.09))]
                + self.blush_items() + self.on_head())

    # ------------------------------------------------------------------ eyes
    def eye_list(self):
        (nx, ny), (fx, fy) = self.eye_near, self.eye_far
        rx, ry = self.eye_r
        return [((nx, ny), (rx, ry)), ((fx, fy), (rx * 0.86, ry * 0.96))]

    def eyes_open(self):
        out = []
        lx, ly = self.look
        for (cx, cy), (rx, ry) in self.eye_list():
            out.append(Fill(ellipse(cx, cy, rx, ry), WHITE, shade=True, highlight=False,
                            width=OUTLINE * 0.8, shift=0.08))
            px, py = cx + lx, cy + ly
            if self.iris:
                out.append(Flat(ellipse(px, py, rx * 0.78, ry * 0.74), self.iris))
                out.append(Flat(ellipse(px + 1, py, rx * 0.42, ry * 0.44), PUPIL))
            else:
                out.append(Flat(ellipse(px, py, rx * 0.66, ry * 0.7), PUPIL))
            out.append(Flat(ellipse(px - rx * 0.26, py - ry * 0.3, rx * 0.26, rx * 0.26), WHITE))
            out.append(Flat(ellipse(px + rx * 0.22, py + ry * 0.28, rx * 0.12, rx * 0.12), WHITE))
        return out

    def eyes_closed(self):
        out = []
        for (cx, cy), (rx, ry) in self.eye_list():
            out.append(Line(curve([(cx - rx * 0.95, cy - 1), (cx, cy + ry * 0.42),
                                   (cx + rx * 0.95, cy - 1)]), INK, DETAIL * 1.25))
        return out

    def eyes_dead(self):
        out = []
        for (cx, cy), (rx, ry) in self.eye_list():
            a = min(rx, ry) * 0.8
            out.append(Line(poly([(cx - a, cy - a), (cx + a, cy + a)], False), INK, DETAIL * 1.35))
            out.append(Line(poly([(cx - a, cy + a), (cx + a, cy - a)], False), INK, DETAIL * 1.35))
        return out

    # ------------------------------------------------------------------ mouth
    def face(self):
        mx, my = self.mouth_c
        return [Line(curve([(mx - 12, my - 3), (mx - 2, my + 5), (mx + 9, my + 2),
                            (mx + 13, my - 4)]), INK, DETAIL)]

    def face_dead(self):
        mx, my = self.mouth_c
        mouth = ellipse(mx, my + 3, 8.5, 10, 8)
        return [Fill(mouth, MOUTH_RED, details=[Flat(ellipse(mx + 3, my + 12, 7, 5), TONGUE)],
                     shade=False, highlight=False, width=DETAIL)]


def stripes(marks, colour):
    """Tapered stripes: each (x, y, length, angle, width) becomes a pointed sliver."""
    import math
    out = []
    for (x, y, ln, ang, w) in marks:
        a = math.radians(ang)
        dx, dy = math.cos(a) * ln, math.sin(a) * ln
        nx, ny = -math.sin(a) * w / 2, math.cos(a) * w / 2
        out.append(Flat(blob([(x, y, 0), (x + dx * 0.5 + nx, y + dy * 0.5 + ny),
                              (x + dx, y + dy, 0), (x + dx * 0.5 - nx * 0.6, y + dy * 0.5 - ny * 0.6)]),
                        colour))
    return out


def spike(base, angle, length, width, sink=6.0):
    """A pointed spike standing on base, pointing along angle (degrees, screen), its foot sunk
    into whatever it grows from so that it can be drawn behind it."""
    import math
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    bx, by = base[0] - dx * sink, base[1] - dy * sink
    return blob([(bx + nx * width / 2, by + ny * width / 2),
                 (bx + dx * (length + sink) * 0.55 + nx * width * 0.3,
                  by + dy * (length + sink) * 0.55 + ny * width * 0.3),
                 (bx + dx * (length + sink), by + dy * (length + sink), 0),
                 (bx + dx * (length + sink) * 0.55 - nx * width * 0.3,
                  by + dy * (length + sink) * 0.55 - ny * width * 0.3),
                 (bx - nx * width / 2, by - ny * width / 2)], 0.8)


def cloud(cx, cy, rx, ry, n, bump, phase=0.0):
    """A scalloped outline (wool, fluff): n round bumps around an ellipse."""
    import math
    from geom import Shape
    vs, outs = [], []
    for i in range(n):
        a = 2 * math.pi * (i + phase) / n
        vs.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        nx, ny = math.cos(a) / rx, math.sin(a) / ry
        ln = math.hypot(nx, ny)
        outs.append((nx / ln, ny / ln))
    segs = []
    k = bump * 1.33
    for i in range(n):
        v0, v1 = vs[i], vs[(i + 1) % n]
        o0, o1 = outs[i], outs[(i + 1) % n]
        segs.append(("C", (v0[0] + o0[0] * k, v0[1] + o0[1] * k),
                     (v1[0] + o1[0] * k, v1[1] + o1[1] * k), v1))
    return Shape(vs[0], segs)
