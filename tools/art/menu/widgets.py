"""Widget and HUD art: the stretchable slider box, the player card frame, the aiming arrow,
the readout icons, the firework star and the two language flags.
"""
import math

from svgkit import (Svg, OUTLINE, LIGHT, LIGHT_SHADE, LIGHT_HI, f, poly_d, rounded, stroke,
                    star_points, light_shading)


def slider_box():
    """Nine-part box: all curvature within the outer 22 of 128 px, so it stretches cleanly."""
    svg = Svg(128, 128, prefix="sl")
    body = svg.linear([(0, LIGHT_HI), (0.45, LIGHT), (1, LIGHT_SHADE)], 0, 0, 0, 1)
    svg.add('<rect x="2" y="2" width="124" height="124" rx="20" fill="%s"/>' % OUTLINE,
            '<rect x="7" y="7" width="114" height="114" rx="15.5" fill="%s"/>' % body,
            # a soft lip along the bottom and a highlight along the top
            '<path d="M7,104 L121,104 L121,105.5 A15.5,15.5 0 0 1 105.5,121 L22.5,121 '
            'A15.5,15.5 0 0 1 7,105.5 Z" fill="#b3b3bb"/>',
            stroke("M21,13.5 L107,13.5", LIGHT_HI, 3.5, ' opacity="0.9"'))
    return svg


def player_frame():
    """The card frame: a light rounded ring over the edge of the card's panel."""
    w, h = 200, 262
    svg = Svg(w, h, prefix="pf")
    ring = svg.linear([(0, LIGHT_HI), (0.5, LIGHT), (1, "#c3c3cb")], 0.1, 0, 0.9, 1)

    def rrect(x0, y0, x1, y1, r):
        return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s "
                "V%s A%s,%s 0 0 1 %s,%s Z" % tuple(f(v) for v in (
                    x0 + r, y0, x1 - r, r, r, x1, y0 + r, y1 - r, r, r, x1 - r, y1, x0 + r, r, r,
                    x0, y1 - r, y0 + r, r, r, x0 + r, y0)))

    outer = rrect(1.5, 1.5, w - 1.5, h - 1.5, 33)
    inner = rrect(18, 18, w - 18, h - 18, 23)
    svg.add('<path d="%s %s" fill="%s" fill-rule="evenodd"/>' % (outer, inner, OUTLINE))
    body_outer = rrect(5.5, 5.5, w - 5.5, h - 5.5, 29)
    body_inner = rrect(14, 14, w - 14, h - 14, 27)
    svg.add('<path d="%s %s" fill="%s" fill-rule="evenodd"/>' % (body_outer, body_inner, ring))
    # highlight along the top and the left side of the ring, shade along the bottom and right
    svg.add(stroke("M8.3,%s L8.3,34.5 A26.2,26.2 0 0 1 34.5,8.3 L%s,8.3" % (
        f(h * 0.55), f(w * 0.62)), LIGHT_HI, 2.4, ' opacity="0.95"'))
    svg.add(stroke("M%s,%s L%s,%s A29.2,29.2 0 0 1 %s,%s L%s,%s" % (
        f(w - 11.8), f(h * 0.45), f(w - 11.8), f(h - 41), f(w - 41), f(h - 11.8), f(w * 0.38),
        f(h - 11.8)), "#b0b0ba", 2.4))
    return svg


def arrow_aim():
    """The aiming arrow: points along +x from the middle of its left edge; starts clear of the
    ball in the animal's paw, grows thicker towards a broad head."""
    w, h = 320, 80
    cy = h / 2
    svg = Svg(w, h, prefix="aa")
    body = svg.linear([(0, LIGHT_HI), (0.55, LIGHT), (1, LIGHT_SHADE)], 0, 0, 0, 1)
    shaft = [(50, cy - 5), (236, cy - 12), (232, cy - 30), (310, cy), (232, cy + 30),
             (236, cy + 12), (50, cy + 5)]
    o, i = rounded(poly_d(shaft), body, 4, 5)
    svg.add(o, i)
    svg.add(stroke("M58,%s L226,%s" % (f(cy - 4.5), f(cy - 9.5)), LIGHT_HI, 2.5,
                   ' opacity="0.9"'))
    # two dots trailing back towards the paw, leaving the ball in it uncovered
    for x, r in ((36, 4.4), (24, 3.4)):
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(cy), f(r + 3), OUTLINE),
                '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(cy), f(r), LIGHT))
    return svg


def arrow_icon():
    """Readout icon for the aim angle: a chunky arrow pointing right, turned by the game."""
    svg = Svg(64, 64, prefix="ar")
    body = svg.linear([(0, LIGHT_HI), (0.5, LIGHT), (1, LIGHT_SHADE)], 0, 0, 0.4, 1)
    p = [(8, 27), (34, 27), (34, 15), (57, 32), (34, 49), (34, 37), (8, 37)]
    o, i = rounded(poly_d(p), body, 3, 3.5)
    svg.add(o, i)
    return svg


def power_icon():
    """Readout icon for the charge: a lightning bolt."""
    svg = Svg(64, 64, prefix="pw")
    body = svg.linear([(0, LIGHT_HI), (0.5, LIGHT), (1, LIGHT_SHADE)], 0, 0, 0.6, 1)
    p = [(38, 5), (14, 36), (29, 36), (23, 59), (50, 25), (34, 25), (42, 5)]
    o, i = rounded(poly_d(p), body, 2.2, 3.5)
    svg.add(o, i)
    return svg


def firework_star():
    """A plump white star for the bursts; the particles multiply it by their colours."""
    svg = Svg(64, 64, prefix="st")
    p = star_points(32, 34, 27, 12.5)
    o, i = rounded(poly_d(p), light_shading(svg), 3.5, 2.2)
    svg.add(o, i)
    svg.add(stroke("M21,27 L27,26", LIGHT_HI, 2.2, ' opacity="0.9"'))
    return svg


# ---------------------------------------------------------------- flags

FLAG_W, FLAG_H = 416, 234
_X0, _X1, _Y0, _Y1 = 25, 404, 18, 214


def _wave(x):
    """Vertical offset of the waving cloth at x."""
    t = (x - _X0) / (_X1 - _X0)
    return 7.0 * math.sin(t * 2 * math.pi * 1.25 + 0.4) * (0.35 + 0.65 * t)


def _band(y_a, y_b, x_a=_X0, x_b=_X1, n=48):
    """A polygon between the cloth's heights y_a and y_b, from x_a to x_b, following the wave."""
    top = [(x_a + (x_b - x_a) * k / n, 0) for k in range(n + 1)]
    top = [(x, y_a + _wave(x)) for x, _ in top]
    bot = [(x, y_b + _wave(x)) for x, _ in reversed(top)]
    return top + bot


def _flag_frame(svg, bands, extra=""):
    """The cloth: coloured bands, wave shading, outline and a pole."""
    cloth = poly_d(_band(_Y0, _Y1))
    clip = svg.clip('<path d="%s"/>' % cloth)
    # wave shading: lighter where the cloth faces the upper left, darker where it turns away
    stops = []
    for k in range(41):
        x = _X0 + (_X1 - _X0) * k / 40
        slope = (_wave(x + 1) - _wave(x - 1)) / 2
        v = max(-1, min(1, slope / 1.2))
        col = "#ffffff" if v < 0 else "#1a0f1f"
        stops.append((k / 40, col, abs(v) * (0.28 if v < 0 else 0.22)))
    sh = svg.linear(stops, _X0, 0, _X1, 0, user=True)
    out = [
        # the pole
        '<rect x="3" y="6" width="17" height="224" rx="8.5" fill="%s"/>' % OUTLINE,
        '<rect x="7.5" y="10" width="8" height="216" rx="4" fill="#d9a35a"/>',
        '<path d="%s" fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round"/>'
        % (cloth, OUTLINE, OUTLINE),
        '<g clip-path="%s">' % clip,
    ]
    out += ['<path d="%s" fill="%s"/>' % (poly_d(b), c) for b, c in bands]
    out.append(extra)
    out.append('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (FLAG_W, FLAG_H, sh))
    # a soft sheen from the upper left
    sheen = svg.linear([(0, "#ffffff", 0.35), (0.5, "#ffffff", 0), (1, "#1a0f1f", 0.18)],
                       0, 0, 0.3, 1)
    out.append('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (FLAG_W, FLAG_H, sheen))
    out.append('</g>')
    # the knob on top of the pole
    out.append('<circle cx="11.5" cy="8" r="8" fill="%s"/>' % OUTLINE)
    out.append('<circle cx="11.5" cy="8" r="4.5" fill="#f3c553"/>')
    svg.add(*out)


def flag_hessen():
    svg = Svg(FLAG_W, FLAG_H, prefix="fh")
    mid = (_Y0 + _Y1) / 2
    _flag_frame(svg, [(_band(_Y0 - 20, mid), "#e2231a"), (_band(mid, _Y1 + 20), "#fbfbf7")])
    return svg


def flag_america():
    svg = Svg(FLAG_W, FLAG_H, prefix="fa")
    n = 13
    sh = (_Y1 - _Y0) / n
    bands = []
    for k in range(n):
        y_a = _Y0 + k * sh - (20 if k == 0 else 0)
        y_b = _Y0 + (k + 1) * sh + (20 if k == n - 1 else 0)
        bands.append((_band(y_a, y_b), "#d22630" if k % 2 == 0 else "#fbfbf7"))
    canton_x1 = _X0 + (_X1 - _X0) * 0.42
    bands.append((_band(_Y0 - 20, _Y0 + 7 * sh, _X0 - 10, canton_x1), "#23408e"))
    stars = []
    rows, cw = 5, canton_x1 - _X0
    for r in range(rows):
        cols = 5 if r % 2 == 0 else 4
        for c in range(cols):
            x = _X0 + cw * ((c + (0.5 if r % 2 else 0) + 0.6) / 5.2)
            y = _Y0 + 7 * sh * (r + 0.62) / (rows + 0.25) + _wave(x)
            stars.append('<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="1.6" '
                         'stroke-linejoin="round"/>' % poly_d(star_points(x, y, 8.2, 3.6)))
    canton_edge = stroke("M%s,%s L%s,%s" % (f(canton_x1), f(_Y0 - 20), f(canton_x1),
                                            f(_Y0 + 7 * sh + _wave(canton_x1))), OUTLINE, 0)
    _flag_frame(svg, bands, "".join(stars) + canton_edge)
    return svg


def write_all(out_dir):
    items = {"Slider": slider_box, "PlayerFrame": player_frame, "ArrowAim": arrow_aim,
             "Arrow": arrow_icon, "Power": power_icon, "Star": firework_star,
             "FlagHessen": flag_hessen, "FlagAmerica": flag_america}
    written = []
    for name, make in items.items():
        path = "%s/%s.svg" % (out_dir, name)
        make().write(path)
        written.append(path)
    return written
