"""The throwables: the yarn ball, the four seasonal objects, the Christmas star and the palm's
coconut, and their prefab fragment. Images the game tints are drawn near white.
"""
import json
import math
import os
from collections import OrderedDict

from svgkit import (Svg, OUTLINE, f, poly_d, rounded, stroke, star_points, light_shading,
                    body_shading, shade, light, smooth_closed)


def yarn_ball():
    """30 x 30: the ball fills the picture, as it fills its collision circle."""
    svg = Svg(30, 30, prefix="yb")
    r = 14.2
    clip = svg.clip('<circle cx="15" cy="15" r="%s"/>' % f(r))
    strand, deep = "#bdbdc8", "#9d9dab"
    out = ['<circle cx="15" cy="15" r="%s" fill="%s"/>' % (f(r), light_shading(svg)),
           '<g clip-path="%s" fill="none" stroke-linecap="round">' % clip]

    def winding(rot, minors, half, colour, width):
        # parallel turns of yarn round the ball: the front halves of tilted great circles
        for ry in minors:
            sweep = 1 if half > 0 else 0
            out.append('<path d="M%s,15 A%s,%s 0 0 %d %s,15" transform="rotate(%s 15 15)" '
                       'stroke="%s" stroke-width="%s"/>'
                       % (f(15 - r), f(r), f(ry), sweep, f(15 + r), f(rot), colour, f(width)))

    winding(-28, (3.0, 6.0, 9.0, 12.0), -1, strand, 1.5)
    winding(58, (2.5, 5.5, 8.5, 11.5), 1, deep, 1.5)
    winding(-28, (1.5, 4.5, 7.5, 10.5, 13.5), 1, strand, 1.2)
    # the soft shade on the lower right, over the windings
    out.append('<circle cx="15" cy="15" r="%s" fill="%s"/>' % (f(r), svg.radial(
        [(0, "#000000", 0), (0.68, "#000000", 0), (1, "#2b1d2e", 0.25)],
        cx=0.36, cy=0.34, r=0.72)))
    out.append('</g>')
    # highlight and a loose end lying along the ball
    out.append('<ellipse cx="10" cy="9" rx="3.4" ry="2" transform="rotate(-35 10 9)" '
               'fill="#ffffff" opacity="0.8"/>')
    out.append(stroke("M4.6,21.5 C7.5,25.8 12,27.8 17.5,27.3", "#8a8a9a", 1.5))
    out.append('<circle cx="15" cy="15" r="%s" fill="none" stroke="%s" stroke-width="1.4"/>'
               % (f(r), OUTLINE))
    svg.add(*out)
    return svg


def gift_box():
    """64 x 64 gift box, light: the box a pale grey, the ribbon white, so a tint keeps both."""
    svg = Svg(64, 64, prefix="gb")
    ow = 2.2
    box = svg.linear([(0, "#e4e4e9"), (0.6, "#d2d2d9"), (1, "#b6b6c1")], 0, 0, 1, 0.4)
    lid = svg.linear([(0, "#ececf0"), (1, "#c2c2cc")], 0, 0, 1, 0.6)
    rib = svg.linear([(0, "#ffffff"), (1, "#e9e9ee")], 0, 0, 1, 0)
    out = []
    # bow loops behind the lid
    for sx in (-1, 1):
        loop = ("M32,19 C%s,6 %s,4 %s,10 C%s,15 %s,19 32,19 Z"
                % (f(32 + sx * 6), f(32 + sx * 17), f(32 + sx * 17), f(32 + sx * 17),
                   f(32 + sx * 10)))
        o, i = rounded(loop, rib, 0.6, ow)
        out += [o, i, stroke("M%s,13 C%s,11 %s,12 %s,15" % (f(32 + sx * 13), f(32 + sx * 10),
                                                               f(32 + sx * 8), f(32 + sx * 6)),
                             "#c9c9d2", 1.3)]
    body_d = "M11,29 L53,29 L53,56 Q53,59 50,59 L14,59 Q11,59 11,56 Z"
    o, i = rounded(body_d, box, 0.8, ow)
    out += [o, i]
    out.append('<rect x="28" y="29" width="8" height="30" fill="%s"/>' % rib)
    out.append(stroke("M28,29 L28,59 M36,29 L36,59", OUTLINE, 1.2))
    lid_d = "M7,19.5 L57,19.5 Q58.5,19.5 58.5,21 L58.5,29.5 L5.5,29.5 L5.5,21 Q5.5,19.5 7,19.5 Z"
    o, i = rounded(lid_d, lid, 0.8, ow)
    out += [o, i]
    out.append('<rect x="27.5" y="19.5" width="9" height="10" fill="%s"/>' % rib)
    out.append(stroke("M27.5,19.5 L27.5,29.5 M36.5,19.5 L36.5,29.5", OUTLINE, 1.2))
    # shade under the lid and highlights
    out.append('<rect x="11.8" y="30.6" width="40.4" height="2.2" fill="#a7a7b3" opacity="0.7"/>')
    out.append(stroke("M9,22.3 L23,22.3", "#ffffff", 1.6, ' opacity="0.9"'))
    out.append(stroke("M14,33.5 L14,45", "#ffffff", 1.6, ' opacity="0.8"'))
    # the knot
    o, i = rounded("M29,14.5 L35,14.5 L35,21 L29,21 Z", rib, 1.6, ow)
    out += [o, i]
    svg.add(*out)
    return svg


def easter_egg():
    """48 x 64 egg, light: pale shell with a white zigzag band and dots that take the tint."""
    svg = Svg(48, 64, prefix="ee")
    egg = ("M24,3.5 C36,3.5 44.5,21 44.5,37 C44.5,52 35.5,60.5 24,60.5 "
           "C12.5,60.5 3.5,52 3.5,37 C3.5,21 12,3.5 24,3.5 Z")
    clip = svg.clip('<path d="%s"/>' % egg)
    shell = svg.radial([(0, "#ffffff"), (0.45, "#ececf0"), (1, "#b9b9c4")],
                       cx=0.4, cy=0.35, r=0.75, fx=0.32, fy=0.26)
    zig = [(0, 33)]
    for k in range(9):
        zig.append((3 + k * 5.5, 29 if k % 2 == 0 else 36))
    zig_top = [(x, y - 4.5) for x, y in zig] + [(48, 28)]
    band = [(x, y) for x, y in zig_top] + [(48, 40)] + [(x, y + 4.5) for x, y in reversed(zig)]
    out = ['<path d="%s" fill="%s"/>' % (egg, shell), '<g clip-path="%s">' % clip,
           '<path d="%s" fill="#ffffff" stroke="#a4a4b2" stroke-width="1.3" '
           'stroke-linejoin="round"/>' % poly_d(band)]
    for x, y, r in ((14, 17, 2.6), (24, 13, 2.8), (34, 17, 2.6), (11, 49, 2.6), (24, 52, 3.0),
                    (37, 48, 2.6)):
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#a9a9b7"/>' % (f(x), f(y), f(r)))
    for x, y in ((19, 22), (29, 22), (17, 44), (31, 44)):
        out.append('<circle cx="%s" cy="%s" r="1.5" fill="#ffffff"/>' % (f(x), f(y)))
    out.append('<path d="%s" fill="%s"/>' % (egg, svg.radial(
        [(0, "#000", 0), (0.72, "#000", 0), (1, "#2b1d2e", 0.18)], cx=0.4, cy=0.36, r=0.72)))
    out.append('</g>')
    out.append('<ellipse cx="15" cy="15" rx="4.5" ry="7" transform="rotate(25 15 15)" '
               'fill="#ffffff" opacity="0.9"/>')
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.4"/>' % (egg, OUTLINE))
    svg.add(*out)
    return svg


def ice_cream():
    """48 x 64 cone with a strawberry and a vanilla scoop and a cherry, in its own colours."""
    svg = Svg(48, 64, prefix="ic")
    ow = 2.2
    out = []
    cone_d = "M8,31 L40,31 L25.5,61 Q24,63 22.5,61 Z"
    cone = svg.linear([(0, "#f2c27a"), (0.55, "#e3a457"), (1, "#b97a37")], 0, 0, 1, 0.3)
    o, i = rounded(cone_d, cone, 0.8, ow)
    out += [o, i]
    clip = svg.clip('<path d="%s"/>' % cone_d)
    grid = []
    for k in range(-3, 6):
        grid.append("M%s,29 l14,32" % f(4 + k * 7))
        grid.append("M%s,29 l-14,32" % f(44 - k * 7))
    out.append('<g clip-path="%s">%s</g>' % (clip, stroke(" ".join(grid), "#b27334", 1.3)))
    # strawberry scoop with a drip over the cone's rim
    pink = body_shading(svg, "#ff8db4")
    low = ("M5.5,31 C3,22 12,16 24,17 C36,16 45,22 42.5,31 C41,34 38,33 36,32 C35,37 31,38 31,33 "
           "C27,35 20,35 17,33 C15,36 11,36 11,32 C9,34 6,34 5.5,31 Z")
    o, i = rounded(low, pink, 0.5, ow)
    out += [o, i]
    # vanilla scoop on top
    van = body_shading(svg, "#fff2cc", 0.18)
    top = ("M10,19 C8,10 15,4.5 24,4.5 C33,4.5 40,10 38,19 C36,21.5 33,20 31,19 C28,22 20,22 17,19 "
           "C15,21 11,21.5 10,19 Z")
    o, i = rounded(top, van, 0.5, ow)
    out += [o, i]
    # sprinkles and the cherry
    for x, y, a, c in ((15, 25, 30, "#6ad1ff"), (22, 28, -20, "#ffe14d"), (30, 25, 60, "#7be07b"),
                       (36, 27, -40, "#ffffff"), (17, 11, -30, "#ff7aa8"), (27, 14, 40, "#6ad1ff"),
                       (32, 9, -10, "#7be07b")):
        dx, dy = 1.8 * math.cos(math.radians(a)), 1.8 * math.sin(math.radians(a))
        out.append(stroke("M%s,%s L%s,%s" % (f(x - dx), f(y - dy), f(x + dx), f(y + dy)), c, 1.5))
    out.append(stroke("M25,4 C26,1.5 28,0.8 30,1", OUTLINE, 2.6))
    out.append(stroke("M25,4 C26,1.5 28,0.8 30,1", "#5da43a", 1.0))
    out.append('<circle cx="23.5" cy="5.5" r="5.2" fill="%s"/>' % OUTLINE)
    out.append('<circle cx="23.5" cy="5.5" r="3.4" fill="%s"/>' % body_shading(svg, "#e8242e"))
    out.append('<circle cx="22.3" cy="4.3" r="1.1" fill="#ffffff" opacity="0.9"/>')
    out.append(stroke("M13,10.5 C14,8.5 16,7.5 18,7.2", "#ffffff", 1.5, ' opacity="0.9"'))
    out.append(stroke("M9.5,26 C9.5,23.5 11,21.5 13.5,20.5", "#ffd0e0", 1.5))
    svg.add(*out)
    return svg


def pumpkin():
    """64 x 60 pumpkin with a friendly carved face, in its own colours."""
    svg = Svg(64, 60, prefix="pk")
    ow = 2.3
    out = []
    stem = "M29,14 C28,8 29,4 31,2.5 L36,3.5 C34.5,6 34,10 35,14 Z"
    o, i = rounded(stem, body_shading(svg, "#6aa53b"), 0.5, ow)
    out += [o, i]
    out.append(stroke("M35,6 C39,3 44,4 45,8", OUTLINE, 3.6))
    out.append(stroke("M35,6 C39,3 44,4 45,8", "#8cc04f", 1.6))
    # the lobes, back ones first
    orange = "#ff8a1f"
    for cx, rx, col in ((15, 13, shade(orange, 0.12)), (49, 13, shade(orange, 0.2)),
                        (24, 14, orange), (40, 14, shade(orange, 0.08)),
                        (32, 13, light(orange, 0.1))):
        g = svg.radial([(0, light(col, 0.35)), (0.5, col), (1, shade(col, 0.28))],
                       cx=0.38, cy=0.32, r=0.75, fx=0.3, fy=0.25)
        d = ("M%s,35 C%s,18 %s,12 %s,12 C%s,12 %s,18 %s,35 C%s,52 %s,57.5 %s,57.5 "
             "C%s,57.5 %s,52 %s,35 Z" % tuple(f(v) for v in (
                 cx - rx, cx - rx, cx - rx * 0.45, cx, cx + rx * 0.45, cx + rx, cx + rx,
                 cx + rx, cx + rx * 0.45, cx, cx - rx * 0.45, cx - rx, cx - rx)))
        o, i = rounded(d, g, 0.3, ow)
        out += [o, i]
    # the face: glowing carved eyes and grin
    glow = "#ffd23a"
    for sx in (-1, 1):
        eye = poly_d([(32 + sx * 4.5, 35), (32 + sx * 14, 35), (32 + sx * 9.5, 25.5)])
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                   % (eye, glow, OUTLINE, f(ow)))
        out.append('<circle cx="%s" cy="32" r="1.6" fill="%s"/>' % (f(32 + sx * 9.5), OUTLINE))
    grin = ("M16,40 C22,44 42,44 48,40 C47,48 41,53 32,53 C23,53 17,48 16,40 Z")
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
               % (grin, glow, OUTLINE, f(ow)))
    out.append('<path d="M25,43.5 L29,43.6 L28.5,47 Z M35,43.6 L39,43.5 L35.5,47 Z" fill="%s" '
               'stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>' % (light(orange, 0.1),
                                                                             OUTLINE))
    out.append(stroke("M20,17 C22.5,15.2 25.5,14.6 28,15", "#ffffff", 1.7, ' opacity="0.75"'))
    svg.add(*out)
    return svg


def xmas_star():
    """64 x 64 golden star with a happy face, in its own colours."""
    svg = Svg(64, 64, prefix="xs")
    p = star_points(32, 34.5, 30, 14.5)
    gold = svg.radial([(0, "#fff3a6"), (0.45, "#ffd23f"), (1, "#f29a16")],
                      cx=0.4, cy=0.38, r=0.7, fx=0.32, fy=0.28)
    o, i = rounded(poly_d(p), gold, 3.2, 2.4)
    out = [o, i]
    # a fold line from the centre to each point for a little depth
    for k in range(5):
        x, y = p[2 * k]
        tip = (f(32 + (x - 32) * 0.72), f(34.5 + (y - 34.5) * 0.72))
        out.append(stroke("M32,34.5 L%s,%s" % tip,
                          "#f6b42a", 1.2, ' opacity="0.8"'))
    for sx in (-1, 1):
        ex = 32 + sx * 5.2
        out.append('<ellipse cx="%s" cy="32" rx="2.5" ry="3.4" fill="%s"/>' % (f(ex), OUTLINE))
        out.append('<circle cx="%s" cy="30.7" r="1" fill="#ffffff"/>' % f(ex - 0.7))
        out.append('<ellipse cx="%s" cy="38" rx="2.6" ry="1.6" fill="#ff8a7a" opacity="0.75"/>'
                   % f(32 + sx * 9.5))
    out.append(stroke("M28.5,38.5 C30.5,41 33.5,41 35.5,38.5", OUTLINE, 1.6))
    out.append(stroke("M22,21 L26,20.5", "#ffffff", 1.8, ' opacity="0.9"'))
    svg.add(*out)
    return svg


def coconut():
    """40 x 40 hairy brown coconut with its three dark eyes, in its own colours."""
    svg = Svg(40, 40, prefix="cn")
    d = smooth_closed([(20, 2.5), (31.5, 6.5), (37.5, 18.5), (35, 31.5), (23, 37.5), (10.5, 35.5),
                       (3, 24), (5.5, 10.5)])
    clip = svg.clip('<path d="%s"/>' % d)
    shell = svg.radial([(0, "#b98152"), (0.5, "#8a5733"), (1, "#5a361f")],
                       cx=0.4, cy=0.36, r=0.72, fx=0.32, fy=0.28)
    out = ['<path d="%s" fill="%s"/>' % (d, shell), '<g clip-path="%s">' % clip]
    fib = []
    for k in range(14):
        a = -150 + k * 24
        x0 = 20 + 30 * math.cos(math.radians(a))
        y0 = 20 + 30 * math.sin(math.radians(a))
        x1 = 20 + 6 * math.cos(math.radians(a + 40))
        y1 = 20 + 6 * math.sin(math.radians(a + 40))
        fib.append("M%s,%s Q%s,%s %s,%s" % (f(x0), f(y0), f((x0 + x1) / 2 + 3),
                                           f((y0 + y1) / 2 - 2), f(x1), f(y1)))
    out.append(stroke(" ".join(fib[::2]), "#5e3a21", 1.1, ' opacity="0.8"'))
    out.append(stroke(" ".join(fib[1::2]), "#c8935f", 0.9, ' opacity="0.6"'))
    out.append('</g>')
    for x, y, r in ((16.5, 12, 2.3), (23.5, 12.5, 2.3), (20, 18, 2.1)):
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#2e1a10"/>' % (f(x), f(y), f(r)))
        out.append('<circle cx="%s" cy="%s" r="0.8" fill="#7a5236"/>' % (f(x - 0.6), f(y - 0.6)))
    out.append(stroke("M9,13 C10.5,9.5 13,7 16,5.8", "#e2b27e", 1.6, ' opacity="0.8"'))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="1.8"/>' % (d, OUTLINE))
    svg.add(*out)
    return svg


# ---------------------------------------------------------------- prefab fragment

def _c(r, g, b, a=1.0):
    return OrderedDict([("r", r), ("g", g), ("b", b), ("a", a)])


def _prefab(name, folder, radius, mass, explosion, colour=None, scale=1.0, drag=0.0,
            angular=0.05, gravity=1.0):
    sprite = OrderedDict([("sprite", OrderedDict([("asset", "Assets/Sprites/%s/%s.svg"
                                                   % (folder, name))]))])
    if colour is not None:
        sprite["color"] = colour
    comps = OrderedDict([
        ("sprite", sprite),
        ("circle", OrderedDict([("radius", radius), ("offset", OrderedDict([("x", 0.0),
                                                                             ("y", 0.0)]))])),
        ("rigidbody", OrderedDict([("mass", mass), ("gravity", gravity), ("drag", drag),
                                   ("angularDrag", angular)])),
        ("Throwable", OrderedDict([("explosionColor", explosion)])),
    ])
    return [OrderedDict([("name", name), ("parent", None),
                         ("pos", OrderedDict([("x", 0.0), ("y", 0.0)])),
                         ("scale", OrderedDict([("x", scale), ("y", scale)])),
                         ("components", comps)])]


# A held ball is 15 px across its radius at the standard scale: radius x scale = 0.15 units.
BALL_RADIUS = 0.15
# Throw range follows force / mass; all animal throwables share the yarn ball's mass so a
# holiday does not change how far anyone throws. With 0.27 a charge of 3 to 5 s at 25 to 60
# degrees from a skyline's end lands around its middle, and a full charge far off the screen.
BALL_MASS = 0.27


def fragment():
    red = _c(0.86, 0.12, 0.12)
    player = OrderedDict([
        ("YarnBall", _prefab("YarnBall", "Player", BALL_RADIUS, BALL_MASS, red, red)),
        ("GiftBox", _prefab("GiftBox", "Player", BALL_RADIUS, BALL_MASS, red, red,
                            angular=0.1)),
        ("IceCream", _prefab("IceCream", "Player", BALL_RADIUS, BALL_MASS,
                             _c(1.0, 0.55, 0.72), angular=0.1)),
        ("EasterEgg", _prefab("EasterEgg", "Player", BALL_RADIUS, BALL_MASS,
                              _c(0.35, 0.75, 1.0), _c(0.35, 0.75, 1.0))),
        ("Pumpkin", _prefab("Pumpkin", "Player", BALL_RADIUS, BALL_MASS,
                            _c(1.0, 0.55, 0.1), angular=0.1)),
    ])
    level = OrderedDict([
        ("Coconut", _prefab("Coconut", "Level", 0.19, 0.6, _c(0.55, 0.36, 0.2), drag=0.1,
                            angular=0.3)),
    ])
    return OrderedDict([("Player", player), ("Level", level)])


def write_all(images_dir, fragment_path):
    items = [("player", "YarnBall", yarn_ball), ("player", "GiftBox", gift_box),
             ("player", "IceCream", ice_cream), ("player", "EasterEgg", easter_egg),
             ("player", "Pumpkin", pumpkin), ("player", "Star", xmas_star),
             ("level", "Coconut", coconut)]
    written = []
    for folder, name, make in items:
        path = os.path.join(images_dir, folder, name + ".svg")
        make().write(path)
        written.append(path)
    os.makedirs(os.path.dirname(fragment_path), exist_ok=True)
    with open(fragment_path, "w", encoding="utf-8") as out:
        json.dump(fragment(), out, indent=1)
        out.write("\n")
    written.append(fragment_path)
    return written
