"""The city buildings. Each function draws one building into an Art (day or night palette)
and records its collision shapes; day and night share every shape.

Every roof has a flat landing area around the centre line; props such as antennas, flags,
chimneys and parasols stand at the sides.
"""
from parts import (FINE, IN, OUT, OUTLINE, awning, block, door, flowerbox, ledge, lit_pattern,
                   outline_path, poly, railing, solid, stripe_bricks, window, window_grid)
from svgdraw import mix, poly_d, rrect_d


def wall(art, x0, y0, x1, col, r=8, shade=0.24, hl=0.06):
    """A wall from y0 down past the image's lower edge (the foot is never seen)."""
    return block(art, x0, y0, x1 - x0, art.h - y0 + 14, col, r=r, shade=shade, hl=hl, br=0, bl=0)


def office(art):
    """A teal office block with continuous glass bands, a white cornice, a cooling unit and a
    little roof garden at the edges."""
    pal, w = art.pal, art.w
    body = pal.c("#2fbfb8")
    frame = pal.c("#effcff")
    wall(art, 12, 40, w - 12, body, r=6)
    lit = lit_pattern(art.doc.name, 80, 0.55)
    k = 0
    y = 60
    while y < art.h:
        x0, x1 = 22, w - 22
        gd = rrect_d(x0, y, x1 - x0, 32, 5)
        art.doc.path(gd, fill=pal.glass)
        seg = (x1 - x0) / 4.0
        for i in range(4):
            if pal.night and lit[k % 80]:
                art.doc.el("rect", x=x0 + i * seg, y=y, width=seg, height=32, fill=pal.LIT)
                art.doc.el("rect", x=x0 + i * seg + 4, y=y + 5, width=seg * 0.35, height=14, rx=3,
                           fill=pal.LIT_HL)
            elif not pal.night:
                art.doc.path(poly_d([(x0 + i * seg + 6, y + 32), (x0 + i * seg + 14, y + 32),
                                     (x0 + i * seg + 26, y), (x0 + i * seg + 18, y)]),
                             fill=pal.glint, opacity=0.8)
            k += 1
        art.doc.el("rect", x=x0, y=y, width=x1 - x0, height=7, fill=pal.glass_shade
                   if not pal.night else "#000000", opacity=1 if not pal.night else 0.18)
        for i in range(1, 4):
            art.doc.el("rect", x=x0 + i * seg - 1.8, y=y, width=3.6, height=32, fill=frame)
        art.doc.path(gd, fill="none", stroke=OUTLINE, stroke_width=IN, stroke_linejoin="round")
        ledge(art, 16, y + 34, w - 32, 8, frame, r=4, sw=FINE)
        y += 56
    # a bright stripe up the left side
    art.doc.el("rect", x=16, y=50, width=3, height=art.h, fill=pal.hl(body))
    # roof: cooling unit at the left edge, shrubs at the right edge, thick cornice
    block(art, 14, 10, 28, 24, pal.c("#b8c2d6"), r=4, shade=0.3, hl=0.1, sw=IN)
    for i in range(3):
        art.doc.el("rect", x=18, y=15 + i * 6, width=20, height=2.6, fill=OUTLINE, opacity=0.55)
    for cx, r, col in ((150, 11, "#3fa63f"), (162, 9, "#4fbf4a")):
        art.doc.el("circle", cx=cx, cy=28 - r * 0.4, r=r, fill=pal.c(col), stroke=OUTLINE,
                   stroke_width=FINE)
    ledge(art, 4, 28, w - 8, 18, frame, r=7, sw=OUT)
    art.shape_rect(12, 44, w - 12, art.h)
    art.shape_rect(4, 28, w - 4, 46)
    art.shape_rect(14, 10, 42, 28)


def townhouse(art):
    """A narrow coral townhouse under a slate mansard roof with a dormer and a chimney."""
    pal, w = art.pal, art.w
    walls = pal.c("#ff8c78")
    slate = pal.c("#6a78c4")
    trim = pal.c("#fff6e8")
    # chimney on the right slope
    block(art, 120, 6, 20, 52, pal.c("#c9563f"), r=3, shade=0.3, hl=0.1, sw=IN)
    ledge(art, 116, 2, 28, 10, pal.c("#e2705a"), r=4)
    # mansard: flat top, curved slopes
    top, eave = 16, 84
    d = ("M34 %d L126 %d Q146 %d 154 %d L6 %d Q14 %d 34 %d Z"
         % (top, top, top + 12, eave, eave, top + 12, top))
    solid(art, d, slate, (6, top, 154, eave), shade=0.26, hl=0.0)
    for i, yy in enumerate((34, 52, 70)):
        inset = 26 - i * 7
        outline_path(art, "M%g %g L%g %g" % (6 + inset, yy, 154 - inset, yy), sw=2.2,
                     col=pal.shade(slate))
    ledge(art, 26, top - 6, 108, 12, pal.c("#8593d8"), r=6, sw=OUT)
    # dormer window in the roof
    block(art, 62, 34, 36, 44, trim, r=4, shade=0.2, hl=0.0, sw=IN, tl=18, tr=18)
    window(art, 67, 40, 26, 34, trim, kind="arch", lit=not lit_pattern(art.doc.name, 1)[0],
           bars="v", sill=False, curtain="#d84c6a")
    # walls below the roof
    wall(art, 12, eave, w - 12, walls, r=0)
    ledge(art, 4, eave - 6, w - 8, 14, trim, r=7, sw=OUT)
    lit = lit_pattern(art.doc.name, 8)
    for j, y in enumerate((112, 214)):
        for i, x in enumerate((30, 96)):
            window(art, x, y, 34, 62, trim, kind="arch", lit=lit[j * 2 + i],
                   curtain="#d84c6a" if (i + j) % 2 else "#3f8fd8")
            flowerbox(art, x - 2, y + 70, 38, seed=j * 2 + i)
        ledge(art, 12, y + 88, w - 24, 8, pal.c("#f07763"), r=4, sw=FINE)
    door(art, 60, 370, 40, 94, pal.c("#3f8fd8"), kind="arch", lit=lit[5])
    window(art, 112, 380, 28, 40, trim, lit=lit[6], bars="cross")
    window(art, 20, 380, 28, 40, trim, lit=lit[7], bars="cross")
    art.shape_rect(12, eave, w - 12, art.h)
    art.shape_poly([(26, top - 6), (134, top - 6), (150, eave - 6), (10, eave - 6)])
    art.shape_poly([(4, eave - 6), (w - 4, eave - 6), (w - 4, eave + 8), (4, eave + 8)])
    art.shape_rect(120, 2, 144, top - 6)


def tower(art):
    """A tall blue skyscraper with two setbacks and a slim antenna at the side."""
    pal, w = art.pal, art.w
    glass = pal.c("#4f9ff0")
    frame = pal.c("#e8f1ff")
    cap = pal.c("#ffd25a")
    # antenna at the right end of the top cap, clear of the landing area
    art.doc.el("rect", x=136, y=6, width=4, height=30, fill=pal.c("#9aa4c4"), stroke=OUTLINE,
               stroke_width=FINE)
    art.doc.el("circle", cx=138, cy=7, r=5, fill="#ff4f5e" if not pal.night else "#ff6d6d",
               stroke=OUTLINE, stroke_width=FINE)
    if pal.night:
        art.doc.el("circle", cx=138, cy=7, r=9, fill="#ff6d6d", opacity=0.3)
    sections = [(30, 40, w - 30, 150), (18, 150, w - 18, 330), (10, 330, w - 10, art.h)]
    for n, (x0, y0, x1, y1) in enumerate(sections):
        if n < 2:
            block(art, x0, y0, x1 - x0, y1 - y0 + 8, glass, r=6, shade=0.26, hl=0.06, br=0, bl=0)
        else:
            wall(art, x0, y0, x1, glass, r=6)
    lit = lit_pattern(art.doc.name, 200, 0.5)
    k = 0
    for n, (x0, y0, x1, y1) in enumerate(sections):
        cols = 3 if n == 0 else 4
        ww = (x1 - x0 - 16) / float(cols)
        y = y0 + 18
        while y + 30 < y1 - 4:
            for i in range(cols):
                window(art, x0 + 8 + i * ww + 3, y, ww - 6, 30, frame, lit=lit[k % 200],
                       bars=None, sill=False, frame_w=3, r=3)
                k += 1
            y += 44
    ledge(art, 24, 28, w - 48, 16, cap, r=7, sw=OUT)
    ledge(art, 12, 142, w - 24, 14, cap, r=7)
    ledge(art, 4, 322, w - 8, 14, cap, r=7)
    art.shape_rect(10, 330, w - 10, art.h)
    art.shape_rect(24, 28, w - 24, 44)
    art.shape_rect(30, 44, w - 30, 150)
    art.shape_rect(12, 142, w - 12, 330)
    art.shape_rect(4, 322, w - 4, 336)
    art.shape_rect(134, 2, 142, 28)


def church(art):
    """A cream stone church: a gabled front with red roof edges and tall windows, and a
    square bell tower with a flat top between two corner pinnacles."""
    import math
    pal, w = art.pal, art.w
    stone = pal.c("#f4dcaa")
    front = pal.c("#f7cfa0")
    roof = pal.c("#e2583f")
    wood = pal.c("#9b5a34")
    cx = w / 2.0
    tx0, tx1 = 42, w - 42
    # the nave front: a gable whose slopes run from behind the tower down to the corners
    gy, ey = 200, 352
    gable = [(cx, gy - 40), (w - 6, ey), (w - 6, art.h + 10), (6, art.h + 10), (6, ey)]
    poly(art, gable, front, shade=0.24)
    for side in (-1, 1):
        xo = 2 if side < 0 else w - 2
        a = (cx, gy - 52)
        b = (xo, ey - 8)
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        nx, ny = -dy / n * 9, dx / n * 9
        if ny > 0:
            nx, ny = -nx, -ny
        band = [(a[0], a[1]), (b[0], b[1]), (b[0] - nx * 1.6, b[1] - ny * 1.6), (a[0] - nx * 1.6, a[1] - ny * 1.6)]
        poly(art, band, roof, shade=0.0, sw=IN)
    for xw in (14, w - 14 - 22):
        window(art, xw, 400, 22, 64, stone, kind="arch", lit=True, bars="v", sill=True,
               curtain="#e2583f")
        window(art, xw, 520, 22, 64, stone, kind="arch", lit=True, bars="v", sill=True)
    # tower
    wall(art, tx0, 40, tx1, stone, r=4)
    ledge(art, tx0 - 6, 30, tx1 - tx0 + 12, 16, pal.c("#e6c88f"), r=5, sw=OUT)
    for px in (tx0 - 8, tx1 - 4):
        block(art, px, 10, 12, 22, pal.c("#e6c88f"), r=3, shade=0.3, hl=0.0, sw=IN, tl=6, tr=6)
        art.doc.el("circle", cx=px + 6, cy=8, r=5, fill=pal.c("#ffc93c"), stroke=OUTLINE,
                   stroke_width=FINE)
    # belfry with louvres
    bw = (tx1 - tx0 - 40) / 2.0
    for bx in (tx0 + 14, cx + 6):
        block(art, bx, 62, bw, 72, pal.c("#5a3f6e"), r=3, shade=0.2, hl=0, sw=IN, tl=bw / 2.0,
              tr=bw / 2.0)
        for i in range(4):
            art.doc.el("rect", x=bx + 3, y=84 + i * 12, width=bw - 6, height=4, rx=2,
                       fill=pal.c("#a9835b"))
    ledge(art, tx0 - 4, 150, tx1 - tx0 + 8, 10, pal.c("#e6c88f"), r=5)
    # clock
    art.doc.el("circle", cx=cx, cy=204, r=30, fill=pal.c("#ffc93c"), stroke=OUTLINE,
               stroke_width=IN)
    art.doc.el("circle", cx=cx, cy=204, r=23, fill="#fffbe8" if not pal.night else "#ffe9a6",
               stroke=OUTLINE, stroke_width=FINE)
    for i in range(12):
        a = i * math.pi / 6
        art.doc.el("circle", cx=cx + 18 * math.sin(a), cy=204 - 18 * math.cos(a), r=1.6,
                   fill=OUTLINE)
    outline_path(art, "M%g 204 L%g 190" % (cx, cx), sw=3.2)
    outline_path(art, "M%g 204 L%g 210" % (cx, cx + 11), sw=3.2)
    # rose window, lancets and door
    art.doc.el("circle", cx=cx, cy=300, r=28, fill=roof, stroke=OUTLINE, stroke_width=IN)
    window(art, cx - 22, 278, 44, 44, roof, kind="round", lit=True, bars="cross")
    window(art, cx - 32, 360, 18, 56, stone, kind="arch", lit=True, bars=None, sill=False)
    window(art, cx + 14, 360, 18, 56, stone, kind="arch", lit=True, bars=None, sill=False)
    block(art, cx - 32, 452, 64, art.h - 438, pal.c("#e6c88f"), r=3, shade=0.2, hl=0, sw=IN,
          tl=32, tr=32, bl=0, br=0)
    door(art, cx - 23, 468, 46, art.h - 464, wood, kind="arch", pane=False)
    art.shape_rect(tx0, 40, tx1, art.h)
    art.shape_rect(tx0 - 6, 30, tx1 + 6, 46)
    art.shape_rect(tx0 - 8, 3, tx0 + 4, 30)
    art.shape_rect(tx1 - 4, 3, tx1 + 8, 30)
    def slope(x):
        return (gy - 52) + abs(cx - x) * ((ey - 8) - (gy - 52)) / (cx - 2)
    art.shape_poly([(tx0, slope(tx0)), (tx0, art.h), (2, art.h), (2, ey - 8)])
    art.shape_poly([(tx1, slope(tx1)), (w - 2, ey - 8), (w - 2, art.h), (tx1, art.h)])


def shop(art):
    """A sunny two-storey shop with a raised sign panel, a striped awning and a shop window."""
    pal, w = art.pal, art.w
    walls = pal.c("#ffc53d")
    trim = pal.c("#fff4dc")
    # sign panel on the parapet: the flat top is the landing area
    block(art, 30, 6, w - 60, 58, pal.c("#ff5f6d"), r=10, shade=0.22, hl=0.06)
    block(art, 40, 14, w - 80, 40, pal.LIT if pal.night else trim, r=8, shade=0.0, hl=0.0, sw=IN)
    # a loaf-and-croissant sign: a round loaf with cuts
    cx = w / 2.0
    art.doc.el("ellipse", cx=cx, cy=36, rx=28, ry=13, fill=pal.c("#e89a45"), stroke=OUTLINE,
               stroke_width=IN)
    art.doc.el("ellipse", cx=cx - 6, cy=31, rx=15, ry=5, fill=pal.c("#f6c27a"))
    for dx in (-14, 0, 14):
        outline_path(art, "M%g 29 Q%g 36 %g 43" % (cx + dx - 4, cx + dx + 2, cx + dx + 2), sw=2.4)
    wall(art, 8, 60, w - 8, walls, r=4)
    ledge(art, 2, 54, w - 4, 16, pal.c("#ff8a3d"), r=7, sw=OUT)
    lit = lit_pattern(art.doc.name, 6)
    for j, y in enumerate((92, 186)):
        for i, x in enumerate((24, 76, 128)):
            window(art, x, y, 32, 52, trim, lit=lit[(j * 3 + i) % 6],
                   curtain="#4f9ff0" if i == 1 else "#ff5f6d")
    # shop front
    block(art, 14, 278, w - 28, art.h - 264, pal.c("#ff8a3d"), r=4, shade=0.2, hl=0, sw=IN,
          bl=0, br=0)
    window(art, 22, 318, 90, 76, trim, lit=True, bars="v", sill=False)
    door(art, 122, 318, 40, art.h - 314, pal.c("#4f9ff0"), kind="rect")
    awning(art, 10, 276, w - 20, 34, "#ff4f5e", "#fff6ee", stripes=8, scallops=8)
    art.shape_rect(8, 64, w - 8, art.h)
    art.shape_rect(30, 6, w - 30, 56)
    art.shape_rect(2, 54, w - 2, 70)


def cafe(art):
    """A mint cafe with a scalloped awning, round upper windows and a roof terrace with a
    little parasol at the side."""
    pal, w = art.pal, art.w
    walls = pal.c("#6fd6ad")
    trim = pal.c("#fff7ea")
    # parasol at the right end of the terrace
    art.doc.el("rect", x=145, y=12, width=4, height=52, fill=pal.c("#8a5a3a"), stroke=OUTLINE,
               stroke_width=1.6)
    d = "M123 28 Q147 -4 171 28 Z".replace("171", "167")
    poly_pts = None
    d = "M125 28 Q147 0 169 28 Q158 22 147 28 Q136 22 125 28 Z"
    solid(art, d, pal.c("#ff6f91"), (125, 6, 169, 28), shade=0.3, hl=0.0, sw=IN)
    art.doc.el("circle", cx=147, cy=9, r=3, fill=trim, stroke=OUTLINE, stroke_width=1.5)
    # potted plant at the left end
    art.doc.el("circle", cx=20, cy=40, r=11, fill=pal.c("#48b04a"), stroke=OUTLINE,
               stroke_width=FINE)
    art.doc.el("circle", cx=28, cy=34, r=8, fill=pal.c("#5cc45a"), stroke=OUTLINE,
               stroke_width=FINE)
    block(art, 11, 44, 20, 18, pal.c("#d0683f"), r=3, shade=0.3, hl=0, sw=FINE + 0.5, bl=6, br=6)
    railing(art, 8, 44, w - 16, 20, trim, posts=10)
    wall(art, 10, 72, w - 10, walls, r=2)
    ledge(art, 3, 62, w - 6, 16, pal.c("#3fae86"), r=7, sw=OUT)
    lit = lit_pattern(art.doc.name, 6)
    for j, y in enumerate((100, 190)):
        for i, x in enumerate((24, 66, 108)):
            window(art, x, y, 38, 38, trim, kind="round", lit=lit[j * 3 + i],
                   curtain="#ff6f91")
        ledge(art, 12, y + 56, w - 24, 8, trim, r=4, sw=FINE)
    # cafe front
    block(art, 16, 300, w - 32, art.h - 286, pal.c("#fff0d6"), r=4, shade=0.2, hl=0, sw=IN,
          bl=0, br=0)
    window(art, 24, 338, 70, 66, trim, lit=True, bars="h", sill=False, curtain="#ff6f91")
    door(art, 104, 336, 42, art.h - 332, pal.c("#ff6f91"), kind="arch")
    awning(art, 10, 292, w - 20, 30, "#ff6f91", "#fff6ee", stripes=7, scallops=7)
    art.shape_rect(10, 72, w - 10, art.h)
    art.shape_rect(3, 62, w - 3, 78)


def apartment(art):
    """An orange brick apartment block with balconies, plants and a water tank on legs."""
    pal, w = art.pal, art.w
    brick = pal.c("#f0874a")
    trim = pal.c("#fff2dd")
    # water tank at the left edge of the roof
    for lx in (12, 38):
        art.doc.el("rect", x=lx, y=18, width=4, height=20, fill=pal.c("#7b4a35"), stroke=OUTLINE,
                   stroke_width=1.4)
    block(art, 6, 2, 42, 22, pal.c("#a8683f"), r=8, shade=0.3, hl=0.1, sw=IN, tl=14, tr=14)
    for i in range(3):
        art.doc.el("rect", x=8, y=8 + i * 5, width=38, height=1.8, fill=OUTLINE, opacity=0.35)
    wall(art, 12, 44, w - 12, brick, r=4)
    stripe_bricks(art, 16, 60, w - 16, art.h, pal.shade(brick), seed=3, count=22)
    ledge(art, 4, 32, w - 8, 18, trim, r=8, sw=OUT)
    lit = lit_pattern(art.doc.name, 16)
    for j, y in enumerate(range(74, art.h - 40, 88)):
        for i, x in enumerate((30, 104)):
            window(art, x, y, 46, 54, trim, lit=lit[(j * 2 + i) % 16],
                   curtain="#6fb6ff" if (i + j) % 2 else "#ffd23f")
            if (i + j) % 2 == 0:
                railing(art, x - 8, y + 40, 62, 20, pal.c("#5b6bc6"), posts=6)
                art.doc.el("circle", cx=x + 50, cy=y + 36, r=9, fill=pal.c("#48b04a"),
                           stroke=OUTLINE, stroke_width=FINE)
            else:
                flowerbox(art, x - 2, y + 62, 50, seed=j * 3 + i)
    art.shape_rect(12, 44, w - 12, art.h)
    art.shape_rect(4, 32, w - 4, 50)
    art.shape_rect(6, 2, 48, 32)


def hotel(art):
    """A violet art-deco hotel: stepped crown, tall window strips and a star sign at the side."""
    pal, w = art.pal, art.w
    body = pal.c("#9b7ee6")
    trim = pal.c("#ffd95e")
    light = pal.c("#f4ecff")
    # star sign on a pole, standing on the right step
    import math
    art.doc.el("rect", x=149, y=20, width=4, height=56, fill=pal.c("#7e79a4"), stroke=OUTLINE,
               stroke_width=1.4)
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = 13 if i % 2 == 0 else 6
        star.append((151 + rr * math.cos(a), 17 + rr * math.sin(a)))
    if pal.night:
        art.doc.el("circle", cx=151, cy=17, r=19, fill="#ffe36b", opacity=0.35)
    art.doc.path(poly_d(star), fill="#ffd95e" if not pal.night else "#fff08a", stroke=OUTLINE,
                 stroke_width=FINE, stroke_linejoin="round")
    steps = [(32, 22, w - 32), (16, 76, w - 16), (8, 130, w - 8)]
    for x0, y0, x1 in steps[:2]:
        block(art, x0, y0, x1 - x0, 80, body, r=10, shade=0.26, hl=0.06, tl=14, tr=14)
    wall(art, 8, 130, w - 8, body, r=12)
    for x0, y0, x1 in steps:
        ledge(art, x0 - 4, y0 - 6, x1 - x0 + 8, 12, trim, r=6, sw=OUT if y0 == 22 else IN)
    # a sunburst fan on the crown
    for i in range(5):
        a = math.pi * (0.15 + 0.7 * i / 4.0)
        outline_path(art, "M%g 68 L%g %g" % (w / 2.0, w / 2.0 - 26 * math.cos(a), 68 - 26 * math.sin(a)),
                     sw=3, col=trim)
    art.doc.el("circle", cx=w / 2.0, cy=68, r=6, fill=trim, stroke=OUTLINE, stroke_width=FINE)
    for x in (59, 101):
        art.doc.el("rect", x=x - 2, y=140, width=4, height=art.h - 240, rx=2,
                   fill=pal.shade(body))
    lit = lit_pattern(art.doc.name, 40, 0.66)
    k = 0
    for y in range(150, art.h - 100, 70):
        for i, x in enumerate((24, 66, 108)):
            window(art, x, y, 36, 50, light, kind="arch", lit=lit[k % 40], bars="v",
                   sill=False, curtain="#ff6f91")
            k += 1
    # entrance canopy
    ledge(art, 20, art.h - 100, w - 40, 16, trim, r=8)
    door(art, w / 2.0 - 26, art.h - 84, 52, 90, pal.c("#ff6f91"), kind="rect")
    art.shape_rect(8, 130, w - 8, art.h)
    art.shape_rect(28, 16, w - 28, 102)
    art.shape_rect(12, 70, w - 12, 130)
    art.shape_rect(147, 4, 155, 76)


def town_hall(art):
    """The town hall: wide wings with a balustrade, columns at the entrance and a central
    clock tower with a flat roof; the flag stands at the tower's right corner."""
    import math
    pal, w = art.pal, art.w
    walls = pal.c("#f7dfae")
    copper = pal.c("#46b8a4")
    trim = pal.c("#fff6e2")
    red = pal.c("#e2583f")
    cx = w / 2.0
    tx0, tx1 = 104, w - 104
    # flag pole at the right end of the tower roof
    art.doc.el("rect", x=tx1 - 2, y=4, width=4, height=34, fill=pal.c("#8b8fb0"), stroke=OUTLINE,
               stroke_width=1.4)
    solid(art, "M%g 6 Q%g 2 %g 8 Q%g 14 %g 10 L%g 22 Q%g 26 %g 20 Q%g 16 %g 22 Z"
          % (tx1 + 2, tx1 + 14, tx1 + 26, tx1 + 34, tx1 + 40, tx1 + 40, tx1 + 30, tx1 + 24,
             tx1 + 14, tx1 + 2), red, (tx1 + 2, 2, tx1 + 40, 26), shade=0.3, hl=0.0, sw=FINE + 0.5)
    art.doc.el("circle", cx=tx1, cy=4, r=3.5, fill=pal.c("#ffc93c"), stroke=OUTLINE, stroke_width=1.5)
    # tower
    block(art, tx0, 40, tx1 - tx0, 260, walls, r=4, shade=0.26, hl=0.07)
    ledge(art, tx0 - 10, 28, tx1 - tx0 + 20, 18, copper, r=8, sw=OUT)
    ledge(art, tx0 - 6, 150, tx1 - tx0 + 12, 12, trim, r=6)
    art.doc.el("circle", cx=cx, cy=98, r=40, fill=pal.c("#ffc93c"), stroke=OUTLINE, stroke_width=IN)
    face = "#fffbe8" if not pal.night else "#ffe9a6"
    art.doc.el("circle", cx=cx, cy=98, r=32, fill=face, stroke=OUTLINE, stroke_width=FINE)
    for i in range(12):
        a = i * math.pi / 6
        art.doc.el("circle", cx=cx + 25 * math.sin(a), cy=98 - 25 * math.cos(a),
                   r=2.4 if i % 3 == 0 else 1.5, fill=OUTLINE)
    outline_path(art, "M%g 98 L%g 76" % (cx, cx + 4), sw=4)
    outline_path(art, "M%g 98 L%g 106" % (cx, cx + 16), sw=4)
    art.doc.el("circle", cx=cx, cy=98, r=4, fill=red, stroke=OUTLINE, stroke_width=1.5)
    lit = lit_pattern(art.doc.name, 30, 0.7)
    for i, x in enumerate((tx0 + 18, cx + 8)):
        window(art, x, 178, (tx1 - tx0 - 52) / 2.0, 64, trim, kind="arch", lit=lit[i], bars="cross")
    # wings
    wall(art, 8, 300, w - 8, walls, r=6)
    ledge(art, 2, 290, w - 4, 18, trim, r=8, sw=OUT)
    for x in range(14, w - 14, 16):
        if tx0 - 6 < x < tx1 - 6:
            continue
        art.doc.el("rect", x=x + 3, y=270, width=8, height=20, rx=4, fill=trim, stroke=OUTLINE,
                   stroke_width=1.6)
    for xs in ((8, tx0 + 6), (tx1 - 6, w - 8)):
        ledge(art, xs[0], 264, xs[1] - xs[0], 9, trim, r=4, sw=FINE + 0.5)
    # wing windows, two floors
    k = 2
    for y in (330, 440):
        for x in (18, 54, w - 84, w - 48):
            window(art, x, y, 30, 64, trim, kind="arch", lit=lit[k], bars="cross",
                   curtain="#e2583f")
            k += 1
    # portico: pediment-free cornice, columns, door
    ledge(art, tx0 - 14, 340, tx1 - tx0 + 28, 20, copper, r=8, sw=IN)
    for x in (tx0 - 8, tx0 + 14, tx1 - 30, tx1 - 8):
        block(art, x, 360, 16, art.h - 346, trim, r=3, shade=0.3, hl=0.12, sw=IN, bl=0, br=0)
    door(art, cx - 24, 420, 48, art.h - 416, pal.c("#9b5a34"), kind="arch", lit=lit[12])
    art.shape_rect(8, 300, w - 8, art.h)
    art.shape_rect(tx0, 40, tx1, 300)
    art.shape_rect(tx0 - 10, 28, tx1 + 10, 46)
    art.shape_rect(2, 264, w - 2, 308)
    art.shape_rect(tx1 - 2, 0, tx1 + 2, 28)
