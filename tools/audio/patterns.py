"""Accompaniment patterns: bass lines, chord comping and drum grooves, one bar at a time.

Every pattern takes the bar (its chords, length and place in the piece) and the part's state
and returns notes as (beat within the bar, length in beats, MIDI key, velocity).
"""
from theory import nearest, voice

BASS_CENTER = 40


def _root(ch, center=BASS_CENTER):
    return nearest(ch.root, center)


def _bass_final(bar, ctx):
    ch = bar.chords[0][2]
    return [(0, bar.beats * 1.5, _root(ch) - (12 if _root(ch) > 40 else 0), 88)]


def bass(bar, ctx):
    """The bass line, in the style named by the part's 'pattern'."""
    if bar.final:
        return _bass_final(bar, ctx)
    style = ctx["pattern"]
    out = []
    for start, dur, ch in bar.chords:
        r = _root(ch)
        f = r + ch.fifth()
        if f > 52:
            f -= 12
        octave = r + 12
        if style == "oompah":
            cells = [(0, 0.7, r, 100), (2, 0.7, f, 92)] if dur >= 4 else [(0, 0.7, r, 100), (1, 0.6, f, 88)]
        elif style == "bouncy":
            cells = [(0, 0.6, r, 100), (1, 0.4, octave, 80), (1.5, 0.4, r, 84), (2, 0.6, f, 95),
                     (3, 0.4, octave, 80), (3.5, 0.4, f, 84)]
        elif style == "pop8":
            cells = [(b * 0.5, 0.45, octave if b % 4 == 3 else r, 96 if b % 2 == 0 else 78)
                     for b in range(int(dur * 2))]
        elif style == "walking":
            cells = _walk(ch, r, dur, bar, ctx)
        elif style == "bossa":
            cells = [(0, 1.4, r, 96), (1.5, 0.45, f, 84), (2, 1.4, r, 92), (3.5, 0.45, f, 84)]
        elif style == "calypso":
            cells = [(0, 0.7, r, 100), (0.75, 0.7, r, 80), (1.5, 0.45, f, 90), (2, 0.7, r, 96),
                     (2.75, 0.7, octave, 80), (3.5, 0.45, f, 88)]
        elif style == "reggae":
            cells = [(0, 1.2, r, 100), (1.5, 0.4, f, 86), (2.5, 0.9, r, 92), (3.5, 0.4, octave, 80)]
        elif style == "waltz":
            # a chord held over into a second bar walks to its fifth
            cells = [(0, 0.9, f if bar.prev_symbol == ch.symbol and start == 0 else r, 100)]
        elif style == "long":
            cells = [(0, dur * 0.95, r, 96)]
        else:
            raise ValueError("unknown bass pattern " + style)
        out += [(start + b, d, n, v) for b, d, n, v in cells if b < dur]
    return out


def _walk(ch, r, dur, bar, ctx):
    """Quarter-note walk: root, chord tones, then a chromatic step into the next root."""
    rng = ctx["rng"]
    beats = int(dur)
    target = nearest(bar.next_root, r) if bar.next_root is not None else r
    tones = sorted({r + i for i in ch.intervals if i < 12} | {r + 12})
    line = [r]
    for b in range(1, beats):
        if b == beats - 1:
            line.append(target + rng.choice((-1, 1)))
        else:
            line.append(rng.choice([t for t in tones if t != line[-1]]))
    return [(b, 0.9, n, 92 if b % 2 == 0 else 84) for b, n in enumerate(line)]


COMP_RHYTHMS = {
    "offbeat": [(1, 0.45), (3, 0.45)],
    "stabs8": [(0.5, 0.3), (1.5, 0.3), (2.5, 0.3), (3.5, 0.3)],
    "block": None,
    "strum": [(0, 0.9), (1, 0.45), (1.5, 0.9), (2.5, 0.45), (3, 0.45), (3.5, 0.45)],
    "charleston": [(0, 0.8), (1.5, 0.5)],
    "bossa": [(0, 1.0), (1.5, 1.0), (3, 0.7)],
    "skank": [(1, 0.3), (3, 0.3)],
    "waltz": [(1, 0.5), (2, 0.5)],
    "calypso": [(0.5, 0.4), (1.5, 0.4), (2, 0.4), (3, 0.4), (3.5, 0.4)],
}


def comp(bar, ctx):
    """Chord comping in the rhythm named by the part's 'pattern'; arpeggios for 'arp8'/'arp16'."""
    style, size, center = ctx["pattern"], ctx.get("size", 3), ctx.get("center", 62)
    out = []
    for start, dur, ch in bar.chords:
        notes = voice(ch, center, size, ctx.get("prev"))
        ctx["prev"] = notes
        if bar.final:
            out += [(0, bar.beats * 1.5, n, 78) for n in notes]
            break
        if style in ("arp8", "arp16"):
            step = 0.5 if style == "arp8" else 0.25
            seq = notes + [notes[0] + 12] + notes[-2:0:-1] if len(notes) > 2 else notes
            k = 0
            b = 0.0
            while b < dur - 1e-6:
                out.append((start + b, step * 1.6, seq[k % len(seq)], 88 if k % 2 == 0 else 74))
                k += 1
                b += step
            continue
        rhythm = COMP_RHYTHMS[style]
        if rhythm is None:
            rhythm = [(0, dur * 0.98)]
        elif style == "charleston" and ctx["rng"].random() < 0.35:
            rhythm = [(0.5, 0.5), (2.5, 0.8)]
        spread = 0.03 if style == "strum" else 0.0
        for k, (b, d) in enumerate(rhythm):
            if b >= dur:
                continue
            up = style == "strum" and k % 2 == 1
            order = list(reversed(notes)) if up else notes
            vel = 86 if b == int(b) else 76
            for j, n in enumerate(order):
                out.append((start + b + j * spread, d, n, vel - 4 * j * (1 if spread else 0)))
    return out


def guide(bar, ctx):
    """A soft counter-line: the chord's third (or seventh) held as long as the chord."""
    out = []
    center = ctx.get("center", 64)
    last = ctx.get("prev_guide")
    for start, dur, ch in bar.chords:
        cands = [(ch.root + i) % 12 for i in ch.intervals if i in (3, 4, 10, 11)] or [ch.root]
        notes = [nearest(pc, last if last else center) for pc in cands]
        n = min(notes, key=lambda x: abs(x - (last or center)) + 0.2 * abs(x - center))
        ctx["prev_guide"] = n
        out.append((start, (bar.beats * 1.5) if bar.final else dur * 0.97, n, 70))
        if bar.final:
            break
    return out


KICK, SNARE, RIM, CLAP, HAT, PEDAL, OPEN_HAT = 36, 38, 37, 39, 42, 44, 46
CRASH, RIDE, RIDE_BELL, TAMB, COWBELL, SPLASH = 49, 51, 53, 54, 56, 55
BONGO_HI, BONGO_LO, CONGA_MUTE, CONGA_OPEN, CONGA_LO = 60, 61, 62, 63, 64
SHAKER, CLAVES, TRIANGLE, TRIANGLE_MUTE, WOOD_HI, TIMBALE_HI = 70, 75, 81, 80, 76, 65

# Grooves on a grid of sixteenths: instrument -> [(step, velocity)].
GROOVES = {
    "march": {KICK: [(0, 100), (8, 96)], SNARE: [(4, 92), (12, 92), (14, 50)],
              HAT: [(s, 70 if s % 4 else 84) for s in range(0, 16, 2)], TAMB: [(4, 60), (12, 60)]},
    "pop": {KICK: [(0, 100), (6, 70), (8, 96)], SNARE: [(4, 96), (12, 96)],
            HAT: [(s, 62 if s % 4 else 80) for s in range(0, 16, 2)], CLAP: [(12, 50)]},
    "shuffle": {KICK: [(0, 100), (8, 90), (10, 60)], SNARE: [(4, 90), (12, 90)],
                HAT: [(s, 60 if s % 4 else 78) for s in range(0, 16, 2)], TAMB: [(2, 50), (10, 50)]},
    "swing": {RIDE: [(0, 70), (4, 80), (6, 58), (8, 70), (12, 80), (14, 58)],
              PEDAL: [(4, 55), (12, 55)], KICK: [(0, 40), (8, 34)]},
    "bossa": {RIM: [(0, 70), (6, 70), (12, 70)], KICK: [(0, 80), (6, 60), (8, 76), (14, 60)],
              HAT: [(s, 45 if s % 4 else 58) for s in range(0, 16, 2)],
              SHAKER: [(s, 38 if s % 2 else 50) for s in range(16)]},
    "calypso": {KICK: [(0, 90), (4, 70), (8, 88), (12, 70)], RIM: [(3, 62), (6, 70), (11, 62), (14, 70)],
                CONGA_MUTE: [(2, 60), (10, 60)], CONGA_OPEN: [(6, 76), (7, 70), (14, 76), (15, 70)],
                SHAKER: [(s, 40 if s % 2 else 56) for s in range(16)], COWBELL: [(0, 46), (8, 46)]},
    "reggae": {KICK: [(8, 96)], RIM: [(8, 84)], HAT: [(s, 50 if s % 4 == 0 else 64) for s in range(0, 16, 2)],
               OPEN_HAT: [(14, 46)], BONGO_HI: [(3, 50), (11, 50)], BONGO_LO: [(7, 52), (15, 52)],
               SHAKER: [(s, 36) for s in range(16)]},
    "waltz": {KICK: [(0, 84)], TAMB: [(4, 60), (8, 60), (6, 40), (10, 40)], TRIANGLE_MUTE: [(2, 40)],
              HAT: [(4, 50), (8, 50)]},
    "sleigh": {KICK: [(0, 80), (8, 70)], TAMB: [(s, 52 if s % 4 else 66) for s in range(0, 16, 2)],
               SNARE: [(4, 70), (12, 70)], TRIANGLE: [(0, 40)]},
}
CRASH_STYLES = {"march", "pop", "shuffle", "calypso", "sleigh"}


def drums(bar, ctx):
    """The groove named by the part's 'pattern', with a fill before each new section."""
    style = ctx["pattern"]
    if bar.final:
        hit = [(0, 3.0, KICK, 84), (0, 4.0, CRASH if style != "swing" else RIDE, 80)]
        return hit + ([(0, 4.0, TRIANGLE, 60)] if style in ("waltz", "sleigh") else [])
    steps = int(bar.beats * 4)
    out = []
    groove = GROOVES[style]
    fill_from = steps - 4 if bar.last_in_section and ctx.get("fills", True) else steps
    for key, hits in groove.items():
        for s, v in hits:
            if s < steps and (s < fill_from or key in (SHAKER, HAT, PEDAL, RIDE)):
                out.append((s / 4, 0.25, key, v))
    if bar.first_in_section and bar.index > 0 and style in CRASH_STYLES:
        out.append((0, 2.0, CRASH, 90))
    if fill_from < steps:
        out += _fill(style, fill_from, steps, ctx["rng"])
    return out


def _fill(style, start, steps, rng):
    if style == "swing":
        return [(start / 4 + 0.5, 0.25, SNARE, 50), (start / 4 + 0.83, 0.25, SNARE, 62)]
    if style in ("bossa", "reggae"):
        return [((start + s) / 4, 0.25, RIM, 56 + 6 * s) for s in (0, 2, 3)]
    if style in ("calypso",):
        keys = [TIMBALE_HI, TIMBALE_HI, 66, 66]
        return [((start + s) / 4, 0.25, keys[s], 70 + 8 * s) for s in range(4)]
    if style == "waltz":
        return [((start + s) / 4, 0.25, TAMB, 50 + 8 * s) for s in range(4)]
    kind = rng.choice(("snare", "toms"))
    keys = [SNARE] * 4 if kind == "snare" else [50, 48, 45, 43]
    return [((start + s) / 4, 0.25, keys[s], 74 + 8 * s) for s in range(steps - start)]


PATTERNS = {"bass": bass, "comp": comp, "guide": guide, "drums": drums}
