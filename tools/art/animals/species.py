"""The fourteen animals: what each adds to or changes in the shared anatomy of kit.py.

Coordinates are nominal pixels in the figure frame (origin at the centre of the collision
circle, y down, soles at y = 128); the standard head is centred at (6, -42).
"""
from geom import blob, curve, ellipse, poly, tube
from kit import (INK, MOUTH_RED, NOSE, PINK, SOLE, TONGUE, WHITE, Animal, Part, cloud, spike,
                 stripes)
from paint import DETAIL, OUTLINE, Fill, Flat, Line, mix

INNER_EAR = "#f7a9bd"
HOOF = "#4d4452"
HORN = "#f5e6c4"
BEAK = "#ffa126"


def ear_triangle(b0, tip, b1, fur, inner, k=0.62):
    """A pointed ear with a pink inside."""
    ear = blob([b0, (tip[0], tip[1], 0), b1], 0.6)
    mx, my = (b0[0] + b1[0]) / 2, (b0[1] + b1[1]) / 2
    i0 = (b0[0] + (mx - b0[0]) * 0.3 + (tip[0] - b0[0]) * 0.12,
          b0[1] + (my - b0[1]) * 0.3 + (tip[1] - b0[1]) * 0.12)
    i1 = (b1[0] + (mx - b1[0]) * 0.3 + (tip[0] - b1[0]) * 0.12,
          b1[1] + (my - b1[1]) * 0.3 + (tip[1] - b1[1]) * 0.12)
    it = (mx + (tip[0] - mx) * k * 1.2, my + (tip[1] - my) * k * 1.2, 0)
    return Fill(ear, fur, details=[Flat(blob([i0, it, i1], 0.6), inner)], highlight=False)


def round_ear(cx, cy, r, fur, inner):
    return Fill(ellipse(cx, cy, r, r * 0.95), fur,
                details=[Flat(ellipse(cx + r * 0.1, cy + r * 0.12, r * 0.55, r * 0.5), inner)],
                highlight=False)


def smile(cx, cy, w, depth=6.0, width=DETAIL, colour=INK):
    return Line(curve([(cx - w / 2, cy - depth * 0.3), (cx, cy + depth * 0.7),
                       (cx + w / 2, cy - depth * 0.4)]), colour, width)


def o_mouth(cx, cy, rx=8.5, ry=10.0, rot=8.0):
    return Fill(ellipse(cx, cy, rx, ry, rot), MOUTH_RED,
                details=[Flat(ellipse(cx + rx * 0.3, cy + ry * 0.85, rx * 0.8, ry * 0.5), TONGUE)],
                shade=False, highlight=False, width=DETAIL)


def hoof_band(hx, colour=HOOF):
    return [Flat(poly([(hx - 30, SOLE - 9), (hx + 30, SOLE - 9), (hx + 30, SOLE + 5),
                       (hx - 30, SOLE + 5)]), colour)]


def nostrils(points, r=(3.2, 4.2), colour=NOSE):
    return [Flat(ellipse(x, y, r[0], r[1], -15), colour) for x, y in points]


# ----------------------------------------------------------------------------------------------
class Cat(Animal):
    name = "Cat"
    fur = "#f7a23c"
    belly = "#fff2dc"
    stripe = "#c9601f"

    def behind_head(self):
        return [ear_triangle((-52, -62), (-50, -126), (-10, -90), self.fur, INNER_EAR),
                ear_triangle((22, -92), (54, -124), (64, -56), self.fur, INNER_EAR)]

    def head_details(self):
        cx, cy = self.head_c
        d = stripes([(cx - 6, cy - 54, 20, 90, 7), (cx + 8, cy - 52, 16, 86, 6),
                     (cx - 20, cy - 50, 14, 100, 6), (cx - 60, cy - 4, 16, 0, 6),
                     (cx - 60, cy + 8, 13, 8, 5)], self.stripe)
        d.append(Flat(ellipse(cx + 22, cy + 32, 32, 17, -4), self.belly))
        return d

    def on_head(self):
        nx, ny = 28.0, -26.0
        out = [Fill(blob([(nx - 6, ny - 3), (nx + 6, ny - 3), (nx, ny + 4, 0)], 0.9), PINK,
                    shade=False, highlight=False, width=DETAIL)]
        for x0, x1 in ((nx - 18, nx - 54), (nx + 18, nx + 52)):
            for dy, ey in ((-2, -7), (4, 4)):
                out.append(Line(curve([(x0, ny + 6 + dy), ((x0 + x1) / 2, ny + 4 + dy + ey * 0.3),
                                       (x1, ny + 4 + dy + ey)]), INK, DETAIL * 0.7))
        return out

    def face(self):
        mx, my = 28.0, -18.0
        return [Line(curve([(mx - 10, my + 2), (mx - 5, my + 6), (mx, my + 1)]), INK, DETAIL),
                Line(curve([(mx, my + 1), (mx + 5, my + 6), (mx + 10, my + 2)]), INK, DETAIL)]

    def face_dead(self):
        return [o_mouth(28, -12, 7, 8.5)]

    def body_details(self):
        return super().body_details() + stripes(
            [(-44, 40, 16, 10, 7), (-44, 58, 18, 4, 7), (-42, 76, 14, -4, 6)], self.stripe)

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 16, by - 8), (bx - 26, by - 34), (bx - 18, by - 60),
                   (bx - 26, by - 78)], 15, 13)
        tip = stripes([(bx - 34, by - 54, 16, -20, 8), (bx - 34, by - 36, 16, -5, 8)],
                      self.stripe)
        return [Fill(sh, self.fur, details=tip, hl=(0.3, 0.3, 0.15, 0.2))]


# ----------------------------------------------------------------------------------------------
class Dog(Animal):
    name = "Dog"
    size = 1.08
    fur = "#dc9a55"
    belly = "#fff0dc"
    ear = "#7c4a2d"
    tail_on_head = True
    flaps = {"EarLeft": 7.0, "EarRight": 5.0}
    tail_idle = 14.0
    tail_idle_beats = 6
    tail_walk = 22.0
    blush = [((-10.0, -16.0), (9.0, 5.5))]

    def head_extras(self):
        left = blob([(-36, -96), (-14, -90), (-20, -58), (-28, -14), (-40, 10), (-58, 10),
                     (-68, -14), (-64, -60), (-54, -90)])
        right = blob([(30, -96), (52, -90), (62, -70), (66, -44), (58, -34), (48, -52)])
        return [Part("EarRight", "Head", (44.0, -88.0), -1,
                     [Fill(right, mix(self.ear, INK, 0.1), highlight=False)]),
                Part("EarLeft", "Head", (-32.0, -86.0), 1,
                     [Fill(left, self.ear, hl=(0.35, 0.2, 0.14, 0.12))])]

    def head_details(self):
        return [Flat(ellipse(-2, -52, 24, 22, -20), mix(self.fur, self.ear, 0.55))]

    def on_head(self):
        snout = blob([(24, -36), (54, -42), (80, -38), (92, -24), (86, -8), (60, -2), (30, -4),
                      (16, -18)])
        muz = Fill(snout, self.belly, hl=(0.3, 0.25, 0.2, 0.12))
        nose = Fill(ellipse(88, -34, 12, 9, -8), NOSE, shade=False, hl=(0.35, 0.3, 0.2, 0.14),
                    width=DETAIL)
        return [muz, nose]

    def face(self):
        return [Fill(ellipse(66, -4, 6.5, 8.5, -6), TONGUE, shade=False, highlight=False,
                     width=DETAIL * 0.8),
                Line(curve([(40, -14), (54, -8), (68, -8), (80, -16)]), INK, DETAIL),
                Line(curve([(86, -26), (84, -18), (80, -16)]), INK, DETAIL)]

    def face_dead(self):
        return [o_mouth(64, -10, 7.5, 8.5)]

    def body_details(self):
        return super().body_details() + [Flat(ellipse(-30, 46, 22, 28, 10), mix(self.fur, self.ear, 0.4))]

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 10, by - 10), (bx - 18, by - 28), (bx - 16, by - 42)], 14, 10)
        return [Fill(sh, self.fur, details=[Flat(ellipse(bx - 16, by - 44, 9, 9), self.belly)],
                     hl=(0.3, 0.3, 0.15, 0.2))]


# ----------------------------------------------------------------------------------------------
class Monkey(Animal):
    name = "Monkey"
    size = 1.03
    fur = "#8c5836"
    belly = "#f6cfa4"
    face_col = "#f6cfa4"
    tail_idle = 6.0
    tail_walk = 10.0
    blush = [((-6.0, -22.0), (7.0, 4.5)), ((56.0, -24.0), (6.0, 4.0))]

    def behind_head(self):
        tuft = blob([(-14, -86), (-12, -106, 0), (-2, -92), (6, -110, 0), (12, -90)], 0.8)
        return [round_ear(-58, -38, 20, self.fur, self.face_col),
                round_ear(70, -44, 16, mix(self.fur, INK, 0.08), self.face_col),
                Fill(tuft, self.fur, highlight=False)]

    def head_details(self):
        mask = blob([(-18, -44), (-12, -66), (6, -72), (23, -62), (38, -72), (56, -68), (64, -48),
                     (62, -26), (50, -6), (24, 4), (0, -4), (-14, -24)])
        return [Flat(mask, self.face_col)]

    def on_head(self):
        muz = Fill(ellipse(32, -12, 27, 16, -3), mix(self.face_col, WHITE, 0.25),
                   hl=(0.3, 0.25, 0.2, 0.14))
        return [muz] + nostrils([(28, -18), (38, -18)], (2.6, 3.4))

    def face(self):
        return [smile(32, -8, 30, 7)]

    def face_dead(self):
        return [o_mouth(33, -6, 7.5, 8)]

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 22, by - 4), (bx - 38, by - 22), (bx - 40, by - 48),
                   (bx - 28, by - 62), (bx - 16, by - 54), (bx - 20, by - 42)], 11, 9, steps=12)
        return [Fill(sh, self.fur, highlight=False)]


# ----------------------------------------------------------------------------------------------
class Elephant(Animal):
    name = "Elephant"
    size = 1.05
    fur = "#94acd6"
    belly = None
    flaps = {"EarLeft": 10.0, "Trunk": 6.0}
    eye_near = (6.0, -50.0)
    eye_far = (42.0, -50.0)
    eye_r = (13.5, 17.5)
    blush = [((-10.0, -24.0), (8.0, 5.0))]

    def head_extras(self):
        ear = blob([(-22, -86), (-50, -100), (-86, -90), (-100, -58), (-94, -18), (-72, 4),
                    (-42, 0), (-26, -22)])
        inner = blob([(-34, -80), (-56, -90), (-80, -80), (-88, -56), (-82, -24), (-66, -8),
                      (-46, -12), (-36, -30)])
        back = blob([(38, -92), (70, -98), (90, -76), (86, -50), (66, -54)])
        trunk = tube([(44, -34), (50, -14), (60, 0), (74, 6), (88, 0), (96, -14)], 28, 15)
        wrinkles = [Line(curve([(p[0] - 10, p[1] - 4), (p[0], p[1] + 1), (p[0] + 9, p[1] - 2)]),
                         INK, DETAIL * 0.7)
                    for p in ((52, -12), (62, -2), (74, 2))]
        rim = Fill(ellipse(96, -16, 8.5, 5, -70), mix(self.fur, INK, 0.2), shade=False,
                   highlight=False, width=DETAIL)
        return [Part("EarRight", "Head", (56.0, -80.0), -1,
                     [Fill(back, mix(self.fur, INK, 0.1), highlight=False)]),
                Part("EarLeft", "Head", (-28.0, -56.0), 1,
                     [Fill(ear, self.fur, details=[Flat(inner, INNER_EAR)],
                           hl=(0.5, 0.2, 0.14, 0.08))]),
                Part("Trunk", "Head", (46.0, -30.0), 1,
                     [Fill(trunk, self.fur, hl=(0.35, 0.2, 0.16, 0.12))] + wrinkles + [rim])]

    def head_shape(self):
        return blob([(8, -98), (46, -90), (66, -62), (64, -28), (44, 2), (10, 10), (-26, 2),
                     (-50, -24), (-54, -62), (-30, -90)])

    def on_head(self):
        tusk = tube([(26, -18), (30, -4), (40, 4)], 10, 4)
        return [Fill(tusk, "#fffdf4", shade=False, highlight=False, width=DETAIL)]

    def face(self):
        return [smile(18, -6, 18, 5)]

    def face_dead(self):
        return [o_mouth(18, -4, 6.5, 8)]

    def foot_details(self, hx):
        return [Flat(ellipse(hx + 6 + dx, SOLE - 6, 3.5, 4), "#f3f4fa") for dx in (-8, 2, 12)]

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 12, by - 4), (bx - 18, by + 8)], 7, 5)
        tuft = blob([(bx - 16, by + 4), (bx - 26, by + 18, 0), (bx - 18, by + 14),
                     (bx - 14, by + 22, 0), (bx - 10, by + 8)], 0.7)
        return [Fill(sh, self.fur, shade=False, highlight=False),
                Fill(tuft, mix(self.fur, INK, 0.45), shade=False, highlight=False, width=DETAIL)]


# ----------------------------------------------------------------------------------------------
class Penguin(Animal):
    name = "Penguin"
    size = 1.08
    fur = "#2f3c63"
    belly = WHITE
    paw = BEAK
    hand = "#2f3c63"
    eye_near = (8.0, -46.0)
    eye_far = (42.0, -46.0)
    blush = [((-4.0, -22.0), (8.0, 5.0)), ((54.0, -24.0), (6.0, 4.0))]

    def head_shape(self):
        return blob([(6, -96), (44, -88), (64, -58), (64, -22), (46, 4), (8, 12), (-30, 4),
                     (-52, -24), (-54, -62), (-30, -90)])

    def head_details(self):
        mask = blob([(-22, -40), (-14, -64), (6, -70), (24, -58), (40, -70), (58, -62), (66, -38),
                     (54, -6), (24, 8), (-8, 2)])
        return [Flat(mask, WHITE)]

    def body_shape(self):
        return blob([(0, 12), (30, 20), (46, 50), (48, 84), (34, 106), (0, 114), (-36, 106),
                     (-48, 80), (-42, 44), (-26, 18)])

    def belly_shape(self):
        return ellipse(12, 70, 32, 40, -6)

    def face(self):
        upper = blob([(34, -36), (54, -38), (84, -26, 0), (54, -20), (34, -22)], 0.8)
        lower = blob([(36, -22), (58, -20), (72, -17, 0), (52, -11), (36, -15)], 0.8)
        return [Fill(lower, mix(BEAK, INK, 0.15), shade=False, highlight=False, width=DETAIL),
                Fill(upper, BEAK, shade=False, hl=(0.3, 0.3, 0.2, 0.16), width=DETAIL)]

    def face_dead(self):
        upper = blob([(34, -38), (54, -42), (82, -36, 0), (54, -28), (34, -28)], 0.8)
        lower = blob([(36, -18), (56, -16), (70, -6, 0), (52, -4), (36, -12)], 0.8)
        gap = ellipse(48, -23, 12, 9)
        return [Fill(gap, MOUTH_RED, shade=False, highlight=False, width=DETAIL),
                Fill(lower, mix(BEAK, INK, 0.15), shade=False, highlight=False, width=DETAIL),
                Fill(upper, BEAK, shade=False, highlight=False, width=DETAIL)]

    def foot_shape(self, hx):
        y = self.hip_y
        return blob([(hx - 8, y + 4), (hx + 8, y + 4), (hx + 12, y + 16), (hx + 24, SOLE - 5),
                     (hx + 20, SOLE), (hx - 10, SOLE), (hx - 14, SOLE - 5), (hx - 10, y + 16)])

    def arm_shape(self):
        sx, sy = self.shoulder
        hx, hy = self.paw_pos
        return blob([(sx - 6, sy - 6), (sx + 12, sy - 6), (hx + 12, hy - 2), (hx + 18, hy + 14, 0),
                     (hx - 2, hy + 6), (sx - 2, sy + 14)], 0.9)

    def back_arm(self):
        sx, sy = self.back_shoulder
        sh = blob([(sx + 6, sy - 6), (sx - 10, sy - 2), (sx - 34, sy + 26), (sx - 42, sy + 42, 0),
                   (sx - 20, sy + 32), (sx + 4, sy + 14)], 0.9)
        return [Fill(sh, mix(self.fur, INK, 0.15), highlight=False)]

    def tail(self):
        bx, by = self.tail_base
        sh = blob([(bx + 6, by + 4), (bx - 4, by + 8), (bx - 18, by + 22, 0), (bx - 2, by + 22),
                   (bx + 8, by + 16)], 0.8)
        return [Fill(sh, self.fur, shade=False, highlight=False)]


# ----------------------------------------------------------------------------------------------
class Dino(Animal):
    name = "Dino"
    fur = "#5ec24e"
    belly = "#e6f59c"
    spikes = "#ff9a35"
    eye_near = (8.0, -56.0)
    eye_far = (44.0, -58.0)
    tail_base = (-30.0, 84.0)
    blush = [((-6.0, -30.0), (8.0, 5.0)), ((56.0, -32.0), (6.0, 4.0))]

    def head_shape(self):
        return blob([(2, -96), (42, -92), (68, -70), (86, -48), (92, -26), (80, -6), (44, 6),
                     (4, 8), (-36, -2), (-54, -30), (-52, -66), (-30, -88)])

    def behind_head(self):
        out = []
        for base, ang, ln, w in (((-6, -94), -105, 22, 22), ((-32, -84), -135, 22, 22),
                                 ((-50, -56), -160, 18, 20)):
            out.append(Fill(spike(base, ang, ln, w), self.spikes, shade=False, highlight=False))
        return out

    def on_head(self):
        return nostrils([(80, -40), (88, -34)], (2.8, 3.6))

    def face(self):
        return [Line(curve([(34, -16), (54, -8), (74, -10), (86, -20)]), INK, DETAIL),
                Fill(blob([(58, -9), (64, -8), (61, -2, 0)], 0.6), WHITE, shade=False,
                     highlight=False, width=DETAIL * 0.6)]

    def face_dead(self):
        return [o_mouth(60, -12, 9, 8, 4)]

    def body(self):
        out = []
        for base, ang, ln, w in (((-30, 26), -150, 20, 22), ((-42, 50), -175, 20, 22),
                                 ((-42, 76), 165, 16, 20)):
            out.append(Fill(spike(base, ang, ln, w), self.spikes, shade=False, highlight=False))
        return out + super().body()

    def body_details(self):
        d = super().body_details()
        for y in (58, 74, 90):
            d.append(Line(curve([(-4, y - 2), (12, y + 2), (30, y - 2)]),
                          mix(self.belly, self.fur, 0.5), DETAIL * 0.8))
        return d

    def tail(self):
        bx, by = self.tail_base
        out = []
        for base, ang, ln, w in (((bx - 24, by - 12), -110, 14, 18), ((bx - 48, by - 10), -100, 12, 15),
                                 ((bx - 68, by - 18), -75, 10, 12)):
            out.append(Fill(spike(base, ang, ln, w), self.spikes, shade=False, highlight=False))
        sh = tube([(bx + 6, by - 2), (bx - 20, by + 6), (bx - 46, by + 10), (bx - 66, by + 2),
                   (bx - 80, by - 14)], 34, 8)
        return out + [Fill(sh, self.fur, hl=(0.35, 0.3, 0.2, 0.12))]


# ----------------------------------------------------------------------------------------------
class Cow(Animal):
    name = "Cow"
    fur = "#fbfaf5"
    belly = None
    spot = "#3a3040"
    muzzle = "#f7a9bf"
    flaps = {"EarLeft": 8.0}
    tail_idle = 12.0
    eye_near = (4.0, -52.0)
    eye_far = (40.0, -52.0)
    eye_r = (13.5, 17.0)
    blush = []

    def behind_head(self):
        lh = tube([(-22, -80), (-36, -96), (-38, -116)], 14, 6)
        rh = tube([(30, -84), (42, -100), (42, -118)], 13, 6)
        return [Fill(lh, HORN, hl=(0.3, 0.3, 0.2, 0.15)), Fill(rh, HORN, hl=(0.3, 0.3, 0.2, 0.15)),
                Fill(blob([(56, -64), (84, -76), (92, -66), (66, -52)]), mix(self.fur, INK, 0.08),
                     details=[Flat(ellipse(78, -66, 10, 4, -20), INNER_EAR)], highlight=False)]

    def head_extras(self):
        ear = blob([(-40, -66), (-70, -80), (-86, -70), (-70, -54), (-44, -50)])
        return [Part("EarLeft", "Head", (-42.0, -60.0), 1,
                     [Fill(ear, self.fur, details=[Flat(ellipse(-68, -67, 12, 5, 12), INNER_EAR)],
                           highlight=False)])]

    def head_details(self):
        return [Flat(blob([(-34, -92), (-6, -96), (4, -84), (-14, -74), (-34, -70), (-52, -60),
                           (-56, -76)]), self.spot),
                Flat(ellipse(60, -50, 12, 14, 20), self.spot)]

    def on_head(self):
        muz = Fill(ellipse(36, -16, 34, 21, -3), self.muzzle, hl=(0.3, 0.22, 0.22, 0.14))
        return [muz] + nostrils([(24, -18), (48, -19)], (4.2, 5.2), mix(self.muzzle, INK, 0.55))

    def face(self):
        return [smile(36, -6, 26, 5)]

    def face_dead(self):
        return [o_mouth(36, -4, 7, 7)]

    def body(self):
        strap = tube([(-20, 20), (0, 26), (22, 20)], 7, 7)
        bell = blob([(4, 24), (18, 24), (22, 44), (0, 44)], 0.9)
        return super().body() + [Fill(strap, "#e2453d", shade=False, highlight=False,
                                      width=DETAIL),
                                 Fill(bell, "#ffc93a", hl=(0.3, 0.3, 0.2, 0.15), width=DETAIL)]

    def body_details(self):
        return [Flat(blob([(-46, 38), (-24, 30), (-12, 48), (-22, 66), (-44, 64)]), self.spot),
                Flat(ellipse(26, 84, 14, 11, 20), self.spot),
                Flat(ellipse(-28, 96, 10, 8), self.spot),
                Flat(ellipse(14, 92, 14, 9), PINK, opacity=0.0)]

    def foot_details(self, hx):
        return hoof_band(hx)

    def arm_details(self):
        hx, hy = self.paw_pos
        return [Flat(ellipse(hx + 6, hy + 4, 12, 11, 40), HOOF)]

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 14, by - 6), (bx - 24, by - 22), (bx - 26, by - 40)], 7, 6)
        tuft = blob([(bx - 32, by - 38), (bx - 34, by - 58, 0), (bx - 26, by - 50),
                     (bx - 18, by - 58, 0), (bx - 20, by - 38)], 0.8)
        return [Fill(sh, self.fur, shade=False, highlight=False),
                Fill(tuft, self.spot, shade=False, highlight=False)]


# ----------------------------------------------------------------------------------------------
class Owl(Animal):
    name = "Owl"
    size = 1.04
    fur = "#8a6cc6"
    belly = "#f2e2ff"
    disc = "#f8ecd6"
    paw = BEAK
    hand = "#8a6cc6"
    iris = "#ffb43a"
    head_c = (6.0, -38.0)
    eye_near = (2.0, -44.0)
    eye_far = (44.0, -44.0)
    eye_r = (17.0, 19.0)
    look = (2.5, 1.0)
    blush = [((-12.0, -18.0), (8.0, 5.0)), ((58.0, -18.0), (6.5, 4.0))]

    def head_shape(self):
        return blob([(8, -90), (46, -84), (68, -56), (68, -20), (48, 8), (8, 16), (-34, 8),
                     (-56, -20), (-58, -58), (-32, -84)])

    def behind_head(self):
        back = mix(self.fur, INK, 0.06)
        return [Fill(spike((-46, -70), -152, 26, 20), self.fur, highlight=False),
                Fill(spike((-36, -80), -128, 28, 22), self.fur, highlight=False),
                Fill(spike((54, -72), -30, 24, 18), back, highlight=False),
                Fill(spike((44, -82), -54, 26, 20), back, highlight=False)]

    def head_details(self):
        return [Flat(ellipse(2, -42, 27, 27), self.disc), Flat(ellipse(44, -42, 24, 26), self.disc),
                Flat(ellipse(24, -30, 14, 16), self.disc)]

    def on_head(self):
        tuft = blob([(14, -76), (24, -62, 0), (34, -76), (24, -70)], 0.8)
        return [Flat(tuft, mix(self.fur, INK, 0.25))]

    def face(self):
        beak = blob([(16, -32), (32, -32), (24, -12, 0)], 0.8)
        return [Fill(beak, BEAK, shade=False, hl=(0.3, 0.3, 0.2, 0.15), width=DETAIL)]

    def face_dead(self):
        upper = blob([(16, -34), (32, -34), (24, -22, 0)], 0.8)
        lower = blob([(18, -14), (30, -14), (24, -6, 0)], 0.8)
        return [Fill(ellipse(24, -18, 8, 7), MOUTH_RED, shade=False, highlight=False,
                     width=DETAIL),
                Fill(upper, BEAK, shade=False, highlight=False, width=DETAIL),
                Fill(lower, BEAK, shade=False, highlight=False, width=DETAIL)]

    def body_shape(self):
        return blob([(0, 4), (36, 12), (52, 44), (52, 82), (38, 106), (0, 114), (-40, 106),
                     (-52, 80), (-50, 40), (-34, 12)])

    def body_details(self):
        d = [Flat(ellipse(10, 70, 34, 42, -6), self.belly)]
        for (x, y) in ((-2, 52), (18, 52), (-10, 70), (10, 70), (30, 70), (0, 88), (20, 88)):
            d.append(Line(curve([(x - 6, y - 3), (x, y + 2), (x + 6, y - 3)]),
                          mix(self.belly, self.fur, 0.6), DETAIL * 0.75))
        return d

    def arm_shape(self):
        sx, sy = self.shoulder
        hx, hy = self.paw_pos
        return blob([(sx - 4, sy - 10), (sx + 14, sy - 4), (hx + 8, hy - 4), (hx + 6, hy + 12, 0),
                     (hx - 4, hy + 6, 0), (hx - 12, hy + 10, 0), (sx - 2, sy + 18)], 0.9)

    def back_arm(self):
        sx, sy = self.back_shoulder
        sh = blob([(sx + 6, sy - 8), (sx - 10, sy - 4), (sx - 28, sy + 28), (sx - 30, sy + 46, 0),
                   (sx - 20, sy + 38, 0), (sx - 12, sy + 42, 0), (sx + 4, sy + 14)], 0.9)
        return [Fill(sh, mix(self.fur, INK, 0.15), highlight=False)]

    def foot_shape(self, hx):
        y = self.hip_y
        return blob([(hx - 6, y + 2), (hx + 6, y + 2), (hx + 8, y + 16), (hx + 20, SOLE - 2, 0),
                     (hx + 8, SOLE - 4), (hx + 2, SOLE, 0), (hx - 4, SOLE - 4), (hx - 14, SOLE - 2, 0),
                     (hx - 8, y + 16)], 0.9)


# ----------------------------------------------------------------------------------------------
class Sheep(Animal):
    name = "Sheep"
    size = 1.04
    fur = "#fbf6ea"
    belly = None
    face_col = "#5e5569"
    paw = "#5e5569"
    head_c = (16.0, -38.0)
    head_r = (44.0, 46.0)
    eye_near = (6.0, -42.0)
    eye_far = (38.0, -42.0)
    eye_r = (13.0, 16.0)
    flaps = {"EarLeft": 8.0, "EarRight": 6.0}
    blush = [((-4.0, -18.0), (7.0, 4.5)), ((46.0, -18.0), (6.0, 4.0))]
    lines = "#efe3e8"

    def head_colour(self):
        return self.face_col

    def head_shape(self):
        return blob([(14, -86), (42, -78), (56, -52), (56, -20), (40, 4), (16, 10), (-12, 2),
                     (-26, -22), (-26, -56), (-12, -80)])

    def head_extras(self):
        left = blob([(-20, -56), (-48, -58), (-62, -48), (-46, -38), (-22, -40)])
        right = blob([(50, -58), (74, -62), (86, -52), (72, -42), (52, -42)])
        col = self.face_col
        return [Part("EarRight", "Head", (52.0, -50.0), -1,
                     [Fill(right, mix(col, INK, 0.1), highlight=False)]),
                Part("EarLeft", "Head", (-22.0, -48.0), 1,
                     [Fill(left, col, details=[Flat(ellipse(-44, -48, 10, 4, 6), "#d98aa5")],
                           highlight=False)])]

    def on_head(self):
        wool = cloud(10, -82, 40, 20, 9, 9, 0.3)
        nose = blob([(24, -22), (34, -22), (29, -16, 0)], 0.8)
        return [Fill(wool, self.fur, hl=(0.3, 0.25, 0.2, 0.15)),
                Flat(nose, "#d98aa5")]

    def face(self):
        return [Line(curve([(29, -16), (29, -10)]), self.lines, DETAIL * 0.8),
                Line(curve([(20, -10), (25, -6), (29, -10), (33, -6), (38, -10)]), self.lines,
                     DETAIL * 0.8)]

    def face_dead(self):
        return [o_mouth(29, -6, 6.5, 7)]

    def eyes_closed(self):
        return [Line(it.shape, self.lines, it.width) for it in super().eyes_closed()]

    def eyes_dead(self):
        return [Line(it.shape, self.lines, it.width) for it in super().eyes_dead()]

    def body_shape(self):
        return cloud(0, 64, 42, 44, 11, 9, 0.1)

    def tail(self):
        bx, by = self.tail_base
        return [Fill(cloud(bx - 10, by - 14, 11, 10, 5, 6), self.fur, highlight=False)]

    def arm(self):
        sx, sy = self.shoulder
        hx, hy = self.paw_pos
        sh = tube([(sx, sy), ((sx + hx) / 2 + 2, (sy + hy) / 2 - 3), (hx, hy)], 17, 20)
        return [Fill(sh, self.fur, details=[Flat(ellipse(hx + 6, hy + 4, 12, 11, 40),
                                                 self.face_col)],
                     hl=(0.4, 0.3, 0.2, 0.12))]

    def back_arm(self):
        return [Fill(it.shape, mix(self.fur, INK, 0.1), highlight=False)
                for it in super().back_arm()]


# ----------------------------------------------------------------------------------------------
class Tiger(Animal):
    name = "Tiger"
    size = 1.06
    fur = "#f47a1f"
    belly = "#fff6ea"
    stripe = INK
    blush = [((-10.0, -22.0), (7.0, 4.5))]

    def behind_head(self):
        return [round_ear(-38, -84, 18, self.fur, "#fff6ea"),
                round_ear(42, -88, 15, mix(self.fur, INK, 0.06), "#fff6ea")]

    def head_details(self):
        cx, cy = self.head_c
        d = [Flat(blob([(-6, -22), (20, -36), (44, -34), (70, -26), (70, -4), (36, 12), (0, 8),
                        (-20, -6)]), self.belly)]
        d += stripes([(cx - 2, cy - 56, 28, 90, 11), (cx + 16, cy - 54, 22, 78, 9),
                      (cx - 20, cy - 52, 22, 102, 9), (cx - 64, cy - 22, 28, -8, 10),
                      (cx - 64, cy - 4, 26, 4, 10), (cx - 60, cy + 12, 20, 14, 8),
                      (cx + 66, cy - 24, 20, 190, 9), (cx + 66, cy - 8, 16, 178, 8)], self.stripe)
        return d

    def on_head(self):
        nx, ny = 30.0, -26.0
        return [Fill(blob([(nx - 8, ny - 4), (nx + 8, ny - 4), (nx, ny + 5, 0)], 0.9), "#e45a6e",
                     shade=False, highlight=False, width=DETAIL)] + \
            [Flat(ellipse(x, y, 2, 2), mix(self.fur, INK, 0.3)) for x, y in
             ((16, -18), (12, -12), (44, -18), (48, -12))]

    def face(self):
        mx, my = 30.0, -16.0
        return [Line(curve([(mx, my - 6), (mx, my)]), INK, DETAIL),
                Line(curve([(mx - 12, my + 1), (mx - 6, my + 6), (mx, my)]), INK, DETAIL),
                Line(curve([(mx, my), (mx + 6, my + 6), (mx + 12, my + 1)]), INK, DETAIL)]

    def face_dead(self):
        return [o_mouth(30, -10, 7.5, 8.5)]

    def body_details(self):
        return super().body_details() + stripes(
            [(-48, 30, 34, 18, 12), (-50, 52, 36, 4, 12), (-48, 74, 32, -6, 11),
             (-40, 96, 24, -16, 10), (-8, 12, 22, 80, 10), (50, 36, 22, 164, 10),
             (52, 58, 20, 180, 10), (48, 82, 18, 196, 9)], self.stripe)

    def arm_details(self):
        sx, sy = self.shoulder
        return stripes([(sx + 4, sy + 20, 14, -30, 5), (sx + 12, sy + 4, 12, -30, 5)], self.stripe)

    def foot_details(self, hx):
        return stripes([(hx - 14, self.hip_y + 4, 12, 0, 5)], self.stripe)

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 18, by - 6), (bx - 32, by - 28), (bx - 30, by - 54),
                   (bx - 40, by - 70)], 17, 14)
        rings = [Line(poly([(bx - 12, by - 16), (bx - 2, by + 2)], False), self.stripe, 7),
                 Line(poly([(bx - 42, by - 24), (bx - 22, by - 30)], False), self.stripe, 7),
                 Line(poly([(bx - 44, by - 46), (bx - 22, by - 44)], False), self.stripe, 7),
                 Flat(ellipse(bx - 40, by - 72, 12, 11), self.stripe)]
        return [Fill(sh, self.fur, details=rings, hl=(0.3, 0.3, 0.15, 0.2))]


# ----------------------------------------------------------------------------------------------
class Hippo(Animal):
    name = "Hippo"
    size = 1.05
    fur = "#ef8fb6"
    belly = "#fbcfe0"
    snout = "#f8b6d0"
    head_c = (8.0, -48.0)
    eye_near = (0.0, -62.0)
    eye_far = (34.0, -64.0)
    eye_r = (12.5, 15.0)
    blush = [((-22.0, -32.0), (8.0, 5.0))]

    def head_shape(self):
        return blob([(6, -98), (40, -92), (56, -68), (54, -44), (30, -34), (0, -32), (-38, -34),
                     (-54, -56), (-48, -84), (-26, -96)])

    def behind_head(self):
        return [Fill(ellipse(-32, -90, 10, 12, -20), self.fur, details=[
                    Flat(ellipse(-31, -88, 5, 7, -20), mix(self.fur, INK, 0.25))], highlight=False),
                Fill(ellipse(34, -94, 9, 11, 20), mix(self.fur, INK, 0.06), details=[
                    Flat(ellipse(34, -92, 4.5, 6.5, 20), mix(self.fur, INK, 0.25))], highlight=False)]

    def on_head(self):
        snout = blob([(-30, -40), (0, -52), (46, -54), (80, -40), (90, -14), (70, 8), (24, 14),
                      (-20, 8), (-42, -14)])
        teeth = [Fill(blob([(x, -2), (x + 10, -2), (x + 10, 7), (x + 5, 9), (x, 7)], 0.6), WHITE,
                      shade=False, highlight=False, width=DETAIL * 0.8) for x in (26, 50)]
        return ([Fill(snout, self.snout, hl=(0.3, 0.22, 0.2, 0.12))]
                + nostrils([(54, -38), (74, -36)], (4.5, 6), mix(self.fur, INK, 0.55)) + teeth)

    def face(self):
        return [Line(curve([(-12, -12), (20, -2), (52, -2), (80, -14)]), INK, DETAIL)]

    def face_dead(self):
        return [o_mouth(34, -4, 11, 9, 0)]

    def eyes_centre(self):
        return (17.0, -63.0)

    def body_shape(self):
        cx, cy = self.body_c
        return blob([(cx, cy - 52), (cx + 32, cy - 46), (cx + 48, cy - 16), (cx + 50, cy + 18),
                     (cx + 38, cy + 42), (cx, cy + 48), (cx - 38, cy + 42), (cx - 48, cy + 16),
                     (cx - 42, cy - 18), (cx - 28, cy - 46)])

    def belly_shape(self):
        return ellipse(14, 76, 28, 28, -8)

    def foot_details(self, hx):
        return [Flat(ellipse(hx + 6 + dx, SOLE - 6, 3.5, 4), "#fff0f6") for dx in (-8, 2, 12)]

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx - 6, by + 2), (bx - 18, by - 4), (bx - 22, by + 4)], 7, 5)
        return [Fill(sh, self.fur, shade=False, highlight=False)]


# ----------------------------------------------------------------------------------------------
class Zebra(Animal):
    name = "Zebra"
    fur = "#fdfdfa"
    belly = None
    stripe = INK
    muzzle = "#5f5866"
    paw = "#fdfdfa"
    eye_near = (2.0, -56.0)
    eye_far = (34.0, -58.0)
    eye_r = (13.0, 16.5)
    blush = [((-12.0, -34.0), (7.0, 4.5))]
    lines = "#e8e2ec"

    def head_shape(self):
        return blob([(0, -94), (32, -90), (52, -72), (68, -48), (84, -26), (82, -2), (58, 10),
                     (28, 6), (-16, -8), (-42, -36), (-46, -70), (-28, -90)])

    def behind_head(self):
        mane = blob([(-4, -96), (-14, -114, 0), (-22, -100), (-36, -108, 0), (-40, -90),
                     (-56, -90, 0), (-52, -70), (-66, -64, 0), (-56, -48), (-64, -34, 0),
                     (-44, -30)], 0.8)
        ears = [ear_triangle((-26, -84), (-30, -126), (-4, -94), self.fur, "#f3b6c6"),
                ear_triangle((14, -92), (30, -126), (34, -82), self.fur, "#f3b6c6")]
        return [Fill(mane, self.stripe, highlight=False, shade=False)] + ears

    def head_details(self):
        d = [Flat(ellipse(70, -12, 26, 22, 20), self.muzzle)]
        d += stripes([(-2, -96, 28, 82, 10), (-22, -88, 28, 108, 10), (16, -94, 24, 66, 9),
                      (-48, -58, 34, -12, 10), (-48, -38, 36, 6, 10), (-38, -16, 32, 24, 10),
                      (34, -86, 30, 64, 9), (50, -78, 30, 60, 8), (40, -4, 20, -60, 9)],
                     self.stripe)
        return d

    def on_head(self):
        return nostrils([(78, -20), (86, -10)], (3, 4.5), "#2a2530")

    def face(self):
        return [Line(curve([(54, -2), (66, 4), (78, 2)]), self.lines, DETAIL)]

    def face_dead(self):
        return [o_mouth(66, 0, 7, 6.5, 0)]

    def body_details(self):
        return stripes([(-48, 26, 52, 22, 12), (-50, 48, 60, 6, 13), (-48, 72, 56, -8, 12),
                        (-40, 96, 40, -20, 11), (50, 32, 36, 160, 11), (52, 56, 40, 178, 12),
                        (48, 82, 34, 196, 11), (-8, 12, 26, 84, 10), (16, 14, 24, 98, 9)],
                       self.stripe)

    def arm_details(self):
        sx, sy = self.shoulder
        hx, hy = self.paw_pos
        return stripes([(sx - 4, sy + 14, 18, -40, 6), (sx + 8, sy + 28, 16, -40, 6)],
                       self.stripe) + [Flat(ellipse(hx + 6, hy + 4, 12, 11, 40), HOOF)]

    def foot_details(self, hx):
        return stripes([(hx - 14, self.hip_y + 2, 14, 0, 5), (hx + 14, self.hip_y + 10, 14, 180, 5)],
                       self.stripe) + hoof_band(hx)

    def tail(self):
        bx, by = self.tail_base
        sh = tube([(bx + 4, by), (bx - 14, by - 4), (bx - 22, by + 10)], 7, 6)
        tuft = blob([(bx - 24, by + 4), (bx - 32, by + 26, 0), (bx - 22, by + 20),
                     (bx - 14, by + 28, 0), (bx - 16, by + 6)], 0.8)
        return [Fill(sh, self.fur, shade=False, highlight=False),
                Fill(tuft, self.stripe, shade=False, highlight=False)]


# ----------------------------------------------------------------------------------------------
class IceBear(Animal):
    name = "IceBear"
    size = 1.07
    fur = "#f3f7fc"
    belly = None
    inner = "#c9d8ea"
    scarf = "#1fb3b8"
    blush = [((-10.0, -20.0), (8.0, 5.0))]

    def behind_head(self):
        return [round_ear(-36, -84, 16, self.fur, self.inner),
                round_ear(38, -88, 13, mix(self.fur, INK, 0.06), self.inner)]

    def on_head(self):
        snout = Fill(ellipse(48, -20, 30, 20, -6), WHITE, hl=(0.3, 0.25, 0.2, 0.12))
        nose = Fill(blob([(62, -40), (82, -40), (74, -28, 0)], 0.9), NOSE, shade=False,
                    hl=(0.3, 0.3, 0.2, 0.16), width=DETAIL)
        return [snout, nose]

    def face(self):
        return [Line(curve([(72, -28), (72, -20)]), INK, DETAIL),
                Line(curve([(56, -18), (64, -12), (72, -20), (80, -14), (86, -20)]), INK, DETAIL)]

    def face_dead(self):
        return [o_mouth(70, -12, 7, 7.5)]

    def body_shape(self):
        cx, cy = self.body_c
        return blob([(cx, cy - 52), (cx + 30, cy - 46), (cx + 46, cy - 16), (cx + 48, cy + 18),
                     (cx + 36, cy + 42), (cx, cy + 48), (cx - 36, cy + 42), (cx - 46, cy + 16),
                     (cx - 40, cy - 18), (cx - 26, cy - 46)])

    def body(self):
        band = tube([(-30, 18), (0, 26), (30, 18)], 14, 14)
        end = blob([(-18, 22), (-4, 26), (-10, 54), (-14, 60, 0), (-22, 54), (-26, 28)], 0.9)
        stripe = [Flat(ellipse(-14, 46, 8, 3, 8), WHITE, opacity=0.85)]
        return super().body() + [Fill(end, mix(self.scarf, INK, 0.1), details=stripe,
                                      highlight=False),
                                 Fill(band, self.scarf, details=[
                                     Flat(ellipse(x, 22 + abs(x) * 0.12, 3, 6, 0), WHITE, opacity=0.85)
                                     for x in (-18, 0, 18)], hl=(0.3, 0.2, 0.2, 0.2))]

    def foot_details(self, hx):
        return [Flat(ellipse(hx + 5, SOLE - 6, 7, 4), self.inner)]

    def tail(self):
        bx, by = self.tail_base
        return [Fill(ellipse(bx - 8, by - 4, 10, 9), self.fur, highlight=False)]


# ----------------------------------------------------------------------------------------------
class Moose(Animal):
    name = "Moose"
    fur = "#865a3a"
    belly = "#c79a6e"
    snout = "#b48660"
    antler = "#f2dca6"
    paw = "#865a3a"
    flaps = {"EarLeft": 7.0}
    eye_near = (2.0, -58.0)
    eye_far = (34.0, -60.0)
    eye_r = (12.5, 16.0)
    blush = [((-12.0, -36.0), (7.0, 4.5))]

    def head_shape(self):
        return blob([(-2, -94), (30, -90), (50, -72), (72, -50), (92, -30), (94, -4), (72, 12),
                     (38, 10), (0, 0), (-32, -20), (-44, -56), (-28, -86)])

    def behind_head(self):
        left = blob([(-14, -84), (-30, -94), (-56, -96), (-66, -118, 0), (-72, -98),
                     (-84, -114, 0), (-88, -92), (-100, -100, 0), (-98, -80), (-108, -76, 0),
                     (-92, -66), (-64, -72), (-36, -76)], 0.8)
        right = blob([(24, -86), (40, -98), (58, -104), (62, -124, 0), (72, -106),
                      (84, -122, 0), (88, -100), (100, -108, 0), (100, -88), (110, -80, 0),
                      (94, -72), (66, -80), (36, -78)], 0.8)
        return [Fill(right, mix(self.antler, INK, 0.08), hl=(0.3, 0.4, 0.2, 0.1)),
                Fill(left, self.antler, hl=(0.4, 0.4, 0.2, 0.1))]

    def head_extras(self):
        ear = blob([(-30, -70), (-54, -76), (-68, -66), (-50, -56), (-30, -58)])
        return [Part("EarLeft", "Head", (-32.0, -64.0), 1,
                     [Fill(ear, self.fur, details=[Flat(ellipse(-50, -66, 10, 4, 8), self.belly)],
                           highlight=False)])]

    def head_details(self):
        return [Flat(ellipse(72, -16, 32, 26, 10), self.snout)]

    def on_head(self):
        return nostrils([(84, -22), (92, -12)], (3.5, 5), mix(self.fur, INK, 0.5))

    def face(self):
        return [smile(70, 2, 22, 5)]

    def face_dead(self):
        return [o_mouth(70, 2, 7, 6.5, 0)]

    def foot_details(self, hx):
        return hoof_band(hx, mix(HOOF, INK, 0.3))

    def arm_details(self):
        hx, hy = self.paw_pos
        return [Flat(ellipse(hx + 6, hy + 4, 12, 11, 40), mix(HOOF, INK, 0.3))]

    def tail(self):
        bx, by = self.tail_base
        return [Fill(blob([(bx + 4, by - 4), (bx - 12, by - 12), (bx - 16, by - 2, 0),
                           (bx - 2, by + 6)], 0.9), self.fur, highlight=False)]


ALL = [Cat, Dog, Monkey, Elephant, Penguin, Dino, Cow, Owl, Sheep, Tiger, Hippo, Zebra, IceBear,
       Moose]
