"""The composer: turns a piece description (key, tempo, form, chord changes, band) into MIDI.

A piece is a list of sections; each section is a list of bars of chord symbols. Melodies are
made per section label from two-bar motifs (a motif, its sequence on the next chords, a
contrasting motif and a cadence), so repeated sections bring the tune back. The band plays the
accompaniment patterns of patterns.py over the changes; the last bar is a held tonic chord
with a ritardando into it, and the file runs on for a few seconds so everything rings out.
"""
import random

import midi
import patterns
from theory import chord, nearest, scale_notes, NOTE_PC

# Two-bar melody rhythms (onset, length in beats) by feel and metre.
RHYTHMS = {
    ("bouncy", 4): [
        [(0, .5), (.5, .5), (1, 1), (2, .5), (2.5, .5), (3, 1), (4, .5), (4.5, .5), (5, .5), (5.5, .5), (6, 1.5)],
        [(0, 1), (1, .5), (1.5, .5), (2, 1), (3, 1), (4, .75), (4.75, .25), (5, 1), (6, 1.5)],
        [(0, .75), (.75, .25), (1, .5), (1.5, .5), (2, 1), (3, .5), (3.5, .5), (4, 1), (5, 1), (6, 1)],
        [(.5, .5), (1, .5), (1.5, .5), (2, 1), (3, 1), (4.5, .5), (5, .5), (5.5, .5), (6, 1), (7, .5)],
        [(0, 1.5), (1.5, .5), (2, 1), (3, 1), (4, .5), (4.5, .5), (5, .5), (5.5, .5), (6, 1)],
    ],
    ("swing", 4): [
        [(0, 1), (1, .5), (1.5, 1), (2.5, .5), (3, 1), (4, .5), (4.5, .5), (5, .5), (5.5, 1.5)],
        [(.5, .5), (1, .5), (1.5, 1.5), (3, .5), (3.5, .5), (4, 1), (5, 1), (6, 1.5)],
        [(0, .5), (.5, .5), (1, .5), (1.5, 1), (2.5, 1.5), (4.5, .5), (5, .5), (5.5, 1), (6.5, 1)],
        [(0, 1.5), (1.5, .5), (2, .5), (2.5, 1.5), (4, .5), (4.5, .5), (5, 1), (6, 1)],
    ],
    ("calypso", 4): [
        [(0, .75), (.75, .75), (1.5, .5), (2, .5), (2.5, 1), (3.5, .5), (4, .75), (4.75, .75), (5.5, 1.5)],
        [(0, .5), (.5, 1), (1.5, .5), (2, .5), (2.5, .5), (3, 1), (4, .5), (4.5, 1), (5.5, .5), (6, 1.5)],
        [(.5, .5), (1, .5), (1.5, 1), (2.5, .5), (3, .5), (3.5, .5), (4, .75), (4.75, .75), (5.5, 1)],
        [(0, .75), (.75, .75), (1.5, 1), (2.5, 1.5), (4, .5), (4.5, .5), (5, .5), (5.5, .5), (6, 1)],
    ],
    ("lyrical", 4): [
        [(0, 1.5), (1.5, .5), (2, 2), (4, 1), (5, 1), (6, 1.5)],
        [(0, 1), (1, 1), (2, 1), (3, 1), (4, 2), (6, 1), (7, 1)],
        [(0, 2), (2, 1), (3, 1), (4, 3)],
        [(.5, .5), (1, 1), (2, 1.5), (3.5, .5), (4, 1.5), (5.5, .5), (6, 1.5)],
    ],
    ("bouncy", 3): [
        [(0, 1), (1, .5), (1.5, .5), (2, 1), (3, 2), (5, 1)],
        [(0, .5), (.5, .5), (1, 1), (2, 1), (3, 1.5), (4.5, .5), (5, 1)],
        [(0, 2), (2, 1), (3, 1), (4, 1), (5, 1)],
        [(0, 1), (1, 1), (2, 1), (3, .5), (3.5, .5), (4, 2)],
    ],
}
CADENCES = {
    4: [[(0, .5), (.5, .5), (1, .5), (1.5, .5), (2, 1), (3, 1), (4, 3.5)],
        [(0, 1), (1, 1), (2, 1.5), (3.5, .5), (4, 3.5)],
        [(0, .75), (.75, .25), (1, 1), (2, .5), (2.5, .5), (3, 1), (4, 3.5)]],
    3: [[(0, 1), (1, 1), (2, 1), (3, 2.5)], [(0, .5), (.5, .5), (1, 1), (2, 1), (3, 2.5)]],
}
MOVES = [(1, 3), (-1, 3), (2, 1.5), (-2, 1.5), (0, 0.8), (3, 0.6), (-3, 0.6), (4, 0.3), (-4, 0.3)]


class Bar:
    """One bar of the piece: where it starts, its chords and its place in the form."""

    def __init__(self, start, beats, chords, label, index, opts):
        self.start, self.beats, self.chords = start, beats, chords
        self.label, self.index, self.opts = label, index, opts
        self.first_in_section = self.last_in_section = self.final = False
        self.section_start = start
        self.next_root = None
        self.prev_symbol = None

    def chord_at(self, beat):
        """The chord sounding at a beat within this bar."""
        for s, d, ch in self.chords:
            if s <= beat < s + d:
                return ch
        return self.chords[-1][2]


def _bars(piece, key_pc):
    beats = piece["meter"]
    bars, start, index = [], 0.0, 0
    for entry in piece["form"]:
        label, opts = (entry, {}) if isinstance(entry, str) else entry
        sec = piece["sections"][label]
        section_start = start
        for k, bar_chords in enumerate(sec):
            syms = bar_chords.split() if isinstance(bar_chords, str) else list(bar_chords)
            d = beats / len(syms)
            chords = [(i * d, d, chord(s, key_pc)) for i, s in enumerate(syms)]
            b = Bar(start, beats, chords, label, index, opts)
            b.first_in_section, b.last_in_section = k == 0, k == len(sec) - 1
            b.section_start = section_start
            bars.append(b)
            start += beats
            index += 1
    bars[-1].final = True
    for a, b in zip(bars, bars[1:]):
        a.next_root = b.chords[0][2].root
        b.prev_symbol = a.chords[-1][2].symbol
    return bars


def _pick_move(rng, last):
    if last is not None and abs(last) >= 3:
        return -1 if last > 0 else 1  # fill the gap after a leap
    total = sum(w for _, w in MOVES)
    r = rng.uniform(0, total)
    for m, w in MOVES:
        r -= w
        if r <= 0:
            return m
    return 1


class Melodist:
    """Writes the tune of each section label once, from motifs, and remembers it."""

    def __init__(self, piece, key_pc, rng):
        self.piece, self.key_pc, self.rng = piece, key_pc, rng
        c = piece["lead_center"]
        self.scale = scale_notes(key_pc, piece.get("mode", "major"), c - 9, c + 10)
        self.center = c
        self.tunes = {}
        self.feel = piece.get("feel", "bouncy")

    def tune(self, label, bars):
        """Notes (beat from section start, length, key, velocity) of a section's melody."""
        if label not in self.tunes:
            self.tunes[label] = self._write(bars)
        return self.tunes[label]

    def _snap(self, idx, pcs, direction):
        sign = direction or 1
        for d in (0, sign, -sign, 2 * sign, -2 * sign, 3 * sign, -3 * sign, 4 * sign, -4 * sign):
            j = idx + d
            if 0 <= j < len(self.scale) and self.scale[j] % 12 in pcs:
                return j
        return max(0, min(len(self.scale) - 1, idx))

    def _motif(self, rhythm, rising):
        moves, last = [], None
        for _ in rhythm[1:]:
            m = _pick_move(self.rng, last)
            if rising is not None and self.rng.random() < 0.3:
                m = abs(m) if rising else -abs(m)
            moves.append(m)
            last = m
        return moves

    def _place(self, rhythm, moves, bars, at, start_idx, end_on=None):
        top = len(self.scale) - 1
        mid = top // 2
        notes, idx, direction = [], max(0, min(top, start_idx)), 0
        meter = self.piece["meter"]
        for k, (on, dur) in enumerate(rhythm):
            if k:
                direction = moves[k - 1]
                if (idx - mid) * direction > 0 and abs(idx + direction - mid) > 5:
                    direction = -direction  # turn back towards the middle of the range
                idx = max(0, min(top, idx + direction))
            beat = at + on
            bar = bars[min(int(beat // meter), len(bars) - 1)]
            ch = bar.chord_at(beat - (bar.start - bars[0].start))
            strong = (on % meter == 0) or (meter == 4 and on % 2 == 0) or dur >= 1.5
            if k == len(rhythm) - 1 and end_on is not None:
                idx = self._snap(idx, end_on, -1)
            elif strong:
                idx = self._snap(idx, ch.triad_pcs, direction)
            elif dur >= 1.0:
                idx = self._snap(idx, ch.pcs, direction)
            elif dur >= 0.5 and (self.scale[idx] - 1) % 12 in ch.pcs and self.scale[idx] % 12 not in ch.pcs:
                idx = max(0, idx - 1)  # a half step above a chord tone grates when it lasts
            if notes and abs(self.scale[idx] - notes[-1][2]) > 9:
                octave = idx - 7 if self.scale[idx] > notes[-1][2] else idx + 7
                if 0 <= octave <= top:
                    idx = octave  # same note an octave nearer: no awkward wide leaps
            vel = 96 if on % meter == 0 else (88 if on == int(on) else 80)
            notes.append((beat, dur, self.scale[idx], vel))
        return notes, idx

    def _write(self, bars):
        meter = self.piece["meter"]
        pool = RHYTHMS[(self.feel, meter)]
        span = 2 * meter
        n_units = max(1, len(bars) // 2)
        tonic = {self.key_pc}
        mid = len(self.scale) // 2
        notes = []
        r_a, r_b = self.rng.choice(pool), self.rng.choice(pool)
        m_a, m_b = self._motif(r_a, True), self._motif(r_b, None)
        cad = self.rng.choice(CADENCES[meter])
        m_cad = self._motif(cad, False)
        start_a = mid + self.rng.choice((-2, -1, 0, 1))
        idx = start_a
        for u in range(n_units):
            at = u * span
            pos = u % 4
            last_unit = u == n_units - 1
            phrase_end = pos == 3 or last_unit
            if phrase_end:
                land = bars[min(len(bars) - 1, 2 * u + 1)].chords[0][2]
                end_on = tonic if land.root == self.key_pc else land.triad_pcs
                part, idx = self._place(cad, m_cad, bars, at, idx, end_on)
            elif pos == 0:
                part, idx = self._place(r_a, m_a, bars, at, start_a)
            elif pos == 1:
                part, idx = self._place(r_a, m_a, bars, at, start_a + self.rng.choice((-1, 1, 2)))
            else:
                part, idx = self._place(r_b, m_b, bars, at, idx + self.rng.choice((-1, 1)))
            notes += part
        return notes


def _beat_to_tick(beat, swing):
    whole = int(beat // 1)
    frac = beat - whole
    s = 0.5 + swing / 6.0  # swing 1.0 puts the off-beat eighth on the last triplet
    frac = frac / 0.5 * s if frac <= 0.5 else s + (frac - 0.5) / 0.5 * (1 - s)
    return (whole + frac) * midi.PPQ


def compose(piece, path):
    """Write the piece's MIDI file; returns its length in beats (without the ring-out)."""
    rng = random.Random(piece["seed"])
    key_pc = NOTE_PC[piece["key"]]
    bars = _bars(piece, key_pc)
    swing = piece.get("swing", 0.0)
    conductor = midi.Track("tempo")
    conductor.meter(0, piece["meter"])
    conductor.tempo(0, piece["tempo"])
    final = bars[-1]
    slow = piece.get("ritardando", 0.8)
    for k, b in enumerate(bars[-3:-1]):
        conductor.tempo(_beat_to_tick(b.start, 0), piece["tempo"] * (1 - (1 - slow) * (k + 1) / 2))
        conductor.tempo(_beat_to_tick(b.start + b.beats / 2, 0),
                        piece["tempo"] * (1 - (1 - slow) * (k + 1.5) / 2))
    conductor.tempo(_beat_to_tick(final.start, 0), piece["tempo"] * slow * 0.9)
    tracks = [conductor]
    melodist = Melodist(piece, key_pc, rng)
    for ch_no, part in enumerate(piece["band"]):
        tracks.append(_play_part(part, ch_no, bars, melodist, swing, rng))
    hold = final.beats * 1.5
    for ch_no, part in enumerate(piece["band"]):
        if part["role"] != "drums":
            fade_out(tracks[ch_no + 1], _channel(part, ch_no), _beat_to_tick(final.start + 1, 0),
                     _beat_to_tick(final.start + hold, 0))
    end_beat = final.start + hold + piece.get("ring_beats", 10)
    midi.write(path, tracks, end_at=int(_beat_to_tick(end_beat, 0)))
    return end_beat


def fade_out(track, ch, t0, t1, low=22):
    """A diminuendo on the expression controller from t0 to t1, so the last chord dies away."""
    steps = 24
    for k in range(steps + 1):
        u = k / steps
        track.cc(t0 + (t1 - t0) * u, ch, 11, 127 * (low / 127) ** u)


def _channel(part, ch_no):
    return 9 if part["role"] == "drums" else (ch_no if ch_no < 9 else ch_no + 1)


def _play_part(part, ch_no, bars, melodist, swing, rng):
    ch = _channel(part, ch_no)
    tr = midi.Track(part.get("name", part["role"]))
    if part["role"] != "drums" or part.get("program"):
        tr.program(0, ch, part.get("program", 0), part.get("bank", 0))
    tr.cc(0, ch, 7, part.get("volume", 100))
    tr.cc(0, ch, 10, part.get("pan", 64))
    tr.cc(0, ch, 91, part.get("reverb", 50))
    tr.cc(0, ch, 93, part.get("chorus", 0))
    ctx = dict(part, rng=random.Random(rng.random()))
    legato = part.get("legato", 0.9)
    shift = part.get("octave", 0) * 12
    for bar in bars:
        if not _plays(part, bar):
            continue
        if part["role"] in ("lead", "counter_lead"):
            notes = _lead_notes(part, bar, bars, melodist)
        else:
            notes = patterns.PATTERNS[part["role"]](bar, ctx)
        for beat, dur, key, vel in notes:
            t0 = _beat_to_tick(bar.start + beat, swing)
            hold = 1.0 if part["role"] == "drums" or bar.final else legato
            t1 = _beat_to_tick(bar.start + beat + dur * hold, swing)
            jitter = ctx["rng"].randint(-6, 6) if part["role"] != "drums" else ctx["rng"].randint(-3, 3)
            v = vel * part.get("dynamics", 1.0) + ctx["rng"].randint(-5, 5)
            if part.get("roll") and dur >= 1.0 and part["role"] in ("lead", "counter_lead"):
                _roll(tr, ch, t0, t1, key + shift, v)
            else:
                tr.note(max(0, t0 + jitter), t1 - t0, ch, key + shift, v)
    return tr


def _plays(part, bar):
    """Whether a part plays in a bar: sections may drop parts ('tacet') or keep only some."""
    opts = bar.opts
    if bar.final:
        return True
    if part.get("name") in opts.get("tacet", ()) or part["role"] in opts.get("tacet", ()):
        return False
    only = opts.get("only")
    if only and part.get("name") not in only and part["role"] not in only:
        return False
    need = part.get("from_pass")
    return not need or opts.get("pass_", 1) >= need


def _lead_notes(part, bar, bars, melodist):
    """The bar's share of its section's tune, for the lead that this pass of the section uses."""
    # the opening bars set up the groove; the tune comes in with the first real section
    lead_for = bar.opts.get("lead", None if bar.label == "intro" else "lead")
    if part.get("name", "lead") != lead_for and not (part["role"] == "counter_lead" and bar.opts.get("harmony")):
        return []
    if bar.final:
        ch = bar.chords[0][2]
        return [(0, bar.beats * 1.5, nearest(ch.root, melodist.center), 90)]
    sec_bars = [b for b in bars if b.section_start == bar.section_start]
    tune = melodist.tune(bar.label, sec_bars)
    lo, hi = bar.start - bar.section_start, bar.start - bar.section_start + bar.beats
    out = []
    for beat, dur, key, vel in tune:
        if lo <= beat < hi:
            if part["role"] == "counter_lead":
                key = _third_below(key, bar.chord_at(beat - lo), melodist.scale)
                vel -= 14
            out.append((bar.section_start + beat - bar.start, dur, key, vel))
    return out


def _third_below(key, ch, scale):
    lower = [n for n in scale if key - 5 <= n <= key - 3]
    tones = [n for n in lower if n % 12 in ch.pcs]
    return (tones or lower or [key - 12])[0]


def _roll(tr, ch, t0, t1, key, vel):
    """Steel-pan style roll: a long note played as quick repeats that soften."""
    step = midi.PPQ // 4
    t, k = t0, 0
    while t < t1 - step // 2:
        tr.note(t, step, ch, key, vel * (1.0 if k == 0 else 0.72 - 0.02 * min(k, 8)))
        t += step
        k += 1
