"""The intro's stage: the roofs on which the cat walks, in front of the day sky.

The intro's invisible floor spans x -600..600 px with its top at y 500.4 px, and its shelf
spans x 132..852 px with its top at y 428.4 px (world pixels, y down). The stage draws them as
two neighbouring roofs: a wide low one for the floor and a taller one on the right whose roof is
the shelf. Lower roofs fill the rest of the width; they repeat every 2600 px, so the side tiles
("IntroRoofSide") continue the centre tile ("IntroRoof") seamlessly.
"""
import random

from farcity import TILE
from svgkit import OUTLINE, path, rect, circle, ellipse, group, mix, shade, light, f
from backgrounds import Background

TOP = 180.0          # world y of the image's top edge
HEIGHT = 440.0       # down to 620, a little below the view
FLOOR_Y = 500.4
FLOOR_X = (-600.0, 132.0)
SHELF_Y = 428.4
SHELF_X = (132.0, 852.0)
SW = 6.0             # outline of the stage (it stands in front like the buildings)


def _y(world_y):
    return world_y - TOP


def _x(world_x):
    return world_x + TILE / 2.0


def _bricks(x0, x1, y0, y1, colour, rng):
    out = []
    row = 0
    y = y0
    mortar = mix(colour, "#ffffff", 0.25)
    while y < y1:
        out.append(path("M%s,%s H%s" % (f(x0), f(y), f(x1)), stroke=mortar, stroke_width="2",
                        fill="none", opacity="0.7"))
        off = 0 if row % 2 == 0 else 26
        x = x0 + off
        while x < x1:
            out.append(path("M%s,%s V%s" % (f(x), f(y), f(min(y + 22, y1))), stroke=mortar,
                            stroke_width="2", fill="none", opacity="0.7"))
            x += 52
        y += 22
        row += 1
    return out


def _window(cx, top, w, h, frame, glass):
    x = cx - w / 2.0
    return group([
        path("M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (f(x), f(top + h), f(top + w / 2),
                                                     f(w / 2), f(w / 2), f(x + w),
                                                     f(top + w / 2), f(top + h)),
             fill=glass, stroke=OUTLINE, stroke_width="4.5"),
        path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(x + 6), f(top + h - 6), f(x + 6),
                                                f(top + w / 2), f(x + w * 0.45),
                                                f(top + 10), f(x + w * 0.45), f(top + h - 6)),
             fill="#ffffff", opacity="0.35"),
        path("M%s,%s V%s M%s,%s H%s" % (f(cx), f(top + 4), f(top + h), f(x), f(top + h * 0.55),
                                        f(x + w)), stroke=frame, stroke_width="5", fill="none"),
        path("M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (f(x), f(top + h), f(top + w / 2),
                                                     f(w / 2), f(w / 2), f(x + w),
                                                     f(top + w / 2), f(top + h)),
             fill="none", stroke=OUTLINE, stroke_width="4.5"),
    ])


def _block(x0, x1, top, colour, rng, bricks=False, cornice=None, windows=()):
    """A building front from `top` down past the view's lower edge, outlined like the city."""
    bottom = HEIGHT + 20
    items = [rect(x0, top, x1 - x0, bottom - top, fill=colour)]
    if bricks:
        items += _bricks(x0 + 3, x1 - 3, top + 18, bottom, colour, rng)
    items.append(rect(x1 - (x1 - x0) * 0.16, top, (x1 - x0) * 0.16, bottom - top,
                      fill=shade(colour, 0.3), opacity="0.55"))
    items.append(rect(x0 + 8, top + 20, 8, bottom - top, 4, fill=light(colour, 0.35),
                      opacity="0.6"))
    for cx, wt, ww, wh in windows:
        items.append(_window(cx, wt, ww, wh, "#f7f1e3", "#8fd0ee"))
    if cornice:
        items.append(rect(x0 - 8, top, x1 - x0 + 16, 18, 5, fill=cornice, stroke=OUTLINE,
                          stroke_width=f(SW)))
        items.append(rect(x0 - 2, top + 3, x1 - x0 + 4, 4, 2, fill="#ffffff", opacity="0.65"))
    items.append(rect(x0, top, x1 - x0, bottom - top, fill="none", stroke=OUTLINE,
                      stroke_width=f(SW)))
    if cornice:
        items.append(rect(x0 - 8, top, x1 - x0 + 16, 18, 5, fill="none", stroke=OUTLINE,
                          stroke_width=f(SW)))
    return group(items)


def _low_roofs():
    """A row of lower houses over the whole tile (periodic), below the stage's floor."""
    rng = random.Random(4)
    colours = ["#e98e6b", "#7cc2b6", "#f1c76a", "#a8a2e0", "#e7a5b8", "#8fc0e8"]
    items = []
    x = 0.0
    while x < TILE:
        w = rng.uniform(150, 240)
        top = _y(rng.uniform(540, 585))
        col = rng.choice(colours)
        roof_col = mix(col, "#6a3b4a", 0.45)
        g = []
        if rng.random() < 0.55:
            # gable roof
            ridge = top - rng.uniform(34, 52)
            g.append(path("M%s,%s L%s,%s L%s,%s Z" % (f(x - 10), f(top + 4), f(x + w / 2),
                                                      f(ridge), f(x + w + 10), f(top + 4)),
                          fill=roof_col, stroke=OUTLINE, stroke_width="5",
                          stroke_linejoin="round"))
            g.append(path("M%s,%s L%s,%s" % (f(x + 6), f(top - 2), f(x + w / 2), f(ridge + 8)),
                          stroke=light(roof_col, 0.4), stroke_width="4", opacity="0.7",
                          fill="none", stroke_linecap="round"))
        if rng.random() < 0.5:
            cx = x + w * rng.uniform(0.2, 0.8)
            g.append(rect(cx - 12, top - 40, 24, 44, 3, fill="#c96a52", stroke=OUTLINE,
                          stroke_width="4.5"))
            g.append(rect(cx - 16, top - 46, 32, 9, 3, fill="#9b5747", stroke=OUTLINE,
                          stroke_width="4.5"))
        g.append(rect(x, top, w, HEIGHT + 20 - top, fill=col, stroke=OUTLINE, stroke_width="5"))
        g.append(rect(x + w * 0.82, top + 3, w * 0.16, HEIGHT - top, fill=shade(col, 0.3),
                      opacity="0.5"))
        for k in range(int(w // 70)):
            wx = x + 26 + k * 70
            g.append(rect(wx, top + 20, 30, 40, 5, fill="#fbe7a6" if rng.random() < 0.3
                          else "#9ad3ee", stroke=OUTLINE, stroke_width="4"))
        items.append(group(g))
        x += w + rng.uniform(-6, 20)
    return [group(items, transform="translate(%s,0)" % f(dx)) for dx in (-TILE, 0.0, TILE)]


def _stage():
    rng = random.Random(9)
    items = []
    # the wide roof the cat walks on
    a0, a1 = _x(FLOOR_X[0]), _x(SHELF_X[0]) + 4
    chimney = group([
        rect(_x(-470), _y(392), 58, 112, 4, fill="#d4715a", stroke=OUTLINE, stroke_width=f(SW)),
        rect(_x(-470) + 40, _y(392) + 4, 14, 104, 3, fill=shade("#d4715a", 0.3), opacity="0.6"),
        rect(_x(-478), _y(392) - 14, 74, 20, 5, fill="#9d5a49", stroke=OUTLINE,
             stroke_width=f(SW)),
        ellipse(_x(-441), _y(392) - 30, 14, 9, fill="#eef1f6", opacity="0.75"),
        ellipse(_x(-428), _y(392) - 52, 19, 12, fill="#eef1f6", opacity="0.55"),
    ])
    items.append(chimney)
    items.append(_block(a0, a1, _y(FLOOR_Y), "#d9765a", rng, bricks=True, cornice="#f3e3c4",
                        windows=[(_x(-430), _y(548), 60, 90), (_x(-150), _y(548), 60, 90),
                                 (_x(-10) + 0, _y(548), 60, 90)]))
    # the tall neighbour on the right: its roof is the shelf
    x0, x1 = _x(SHELF_X[0]), _x(SHELF_X[1])
    items.append(_block(x0, x1, _y(SHELF_Y), "#6fbfc4", rng, cornice="#f4ead2",
                        windows=[(x0 + 150, _y(492), 62, 110), (x0 + 380, _y(492), 62, 110),
                                 (x0 + 600, _y(492), 62, 110)]))
    # a thin aerial at the far end of the tall roof, clear of where the ball lands
    ax = _x(SHELF_X[1] - 26)
    items.append(group([
        path("M%s,%s V%s" % (f(ax), f(_y(SHELF_Y)), f(_y(SHELF_Y) - 120)), stroke=OUTLINE,
             stroke_width="5", stroke_linecap="round", fill="none"),
        path("M%s,%s H%s M%s,%s H%s" % (f(ax - 30), f(_y(SHELF_Y) - 100), f(ax + 22),
                                        f(ax - 22), f(_y(SHELF_Y) - 78), f(ax + 16)),
             stroke=OUTLINE, stroke_width="5", stroke_linecap="round", fill="none"),
    ]))
    return items


def intro_roof():
    return Background("IntroRoof", HEIGHT, -(TOP + HEIGHT / 2.0) / 100.0,
                      _low_roofs() + _stage())


def intro_roof_side():
    return Background("IntroRoofSide", HEIGHT, -(TOP + HEIGHT / 2.0) / 100.0, _low_roofs())


ROOF_MAKERS = [intro_roof, intro_roof_side]
