"""Music theory for the composer: keys, scales, chord symbols and voicings.

Chords are written as roman numerals relative to the piece's key, as a musician would sketch
a lead sheet: "I", "vi7", "ii9", "V7", "bVII", "IV6", "II7" (the dominant of V), "iv" ...
Upper case is a major chord, lower case a minor one; the suffix picks the colour.
"""
import re

NOTE_PC = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
           "Ab": 8, "A": 9, "Bb": 10, "B": 11}
SCALES = {
    "major": (0, 2, 4, 5, 7, 9, 11),
    "mixolydian": (0, 2, 4, 5, 7, 9, 10),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
    "minor": (0, 2, 3, 5, 7, 8, 10),
}
DEGREES = {"I": 0, "II": 2, "III": 4, "IV": 5, "V": 7, "VI": 9, "VII": 11}
UPPER = {"": (0, 4, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "6": (0, 4, 7, 9),
         "9": (0, 4, 7, 10, 14), "maj9": (0, 4, 7, 11, 14), "69": (0, 4, 7, 9, 14),
         "13": (0, 4, 10, 14, 21), "add9": (0, 4, 7, 14), "sus4": (0, 5, 7),
         "7sus4": (0, 5, 7, 10), "+": (0, 4, 8)}
LOWER = {"": (0, 3, 7), "7": (0, 3, 7, 10), "9": (0, 3, 7, 10, 14), "6": (0, 3, 7, 9),
         "dim": (0, 3, 6), "m7b5": (0, 3, 6, 10), "dim7": (0, 3, 6, 9)}
_SYMBOL = re.compile(r"^(b|#)?(VII|VI|V|IV|III|II|I|vii|vi|v|iv|iii|ii|i)(.*)$")


class Chord:
    """A chord: root pitch class, intervals above the root, and the symbol it came from."""

    def __init__(self, root, intervals, symbol):
        self.root = root
        self.intervals = intervals
        self.symbol = symbol

    @property
    def pcs(self):
        """Pitch classes of the chord tones."""
        return {(self.root + i) % 12 for i in self.intervals}

    @property
    def triad_pcs(self):
        """Pitch classes of root, third and fifth (the safest melody targets)."""
        return {(self.root + i) % 12 for i in self.intervals[:3] if i < 12}

    def fifth(self):
        """Interval of the chord's fifth (perfect unless diminished or augmented)."""
        for i in self.intervals:
            if i in (6, 7, 8):
                return i
        return 7


def chord(symbol, key_pc):
    """Parse a roman-numeral chord symbol in the key whose tonic is `key_pc`."""
    m = _SYMBOL.match(symbol)
    if not m:
        raise ValueError("bad chord symbol: " + symbol)
    acc, numeral, suffix = m.groups()
    root = (key_pc + DEGREES[numeral.upper()] + {"b": -1, "#": 1, None: 0}[acc]) % 12
    table = UPPER if numeral.isupper() else LOWER
    if suffix not in table:
        raise ValueError("bad chord suffix: " + symbol)
    return Chord(root, table[suffix], symbol)


def scale_notes(key_pc, mode, lo, hi):
    """All MIDI notes of the scale from lo to hi inclusive, ascending."""
    pcs = {(key_pc + s) % 12 for s in SCALES[mode]}
    return [n for n in range(lo, hi + 1) if n % 12 in pcs]


def nearest(pc, target):
    """The MIDI note of pitch class `pc` closest to the note `target`."""
    base = target - ((target - pc) % 12)
    return base if target - base <= 6 else base + 12


def voice(ch, center, size, previous=None):
    """Close voicing of `size` chord notes around `center`, moving smoothly from `previous`."""
    tones = [(ch.root + i) % 12 for i in ch.intervals]
    if size < len(tones):
        # drop the fifth first (it adds least colour), then the root
        fifth = (ch.root + ch.fifth()) % 12
        if fifth in tones and len(tones) > size:
            tones.remove(fifth)
        while len(tones) > size:
            tones.pop(0)
    best, best_cost = None, None
    for inv in range(len(tones)):
        order = tones[inv:] + tones[:inv]
        notes = [nearest(order[0], center - 5)]
        for pc in order[1:]:
            n = notes[-1] + ((pc - notes[-1]) % 12 or 12)
            notes.append(n)
        while len(notes) < size:
            notes.append(notes[len(notes) - len(tones)] + 12)
        mid = (notes[0] + notes[-1]) / 2
        cost = abs(mid - center)
        if previous:
            if len(previous) == len(notes):  # voice by voice, lowest to lowest
                motion = sum(abs(n - p) for n, p in zip(notes, sorted(previous)))
            else:
                motion = sum(min(abs(n - p) for p in previous) for n in notes)
            cost = 0.4 * cost + motion / len(notes)
        if best_cost is None or cost < best_cost:
            best, best_cost = notes, cost
    return best
