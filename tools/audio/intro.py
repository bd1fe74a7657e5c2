"""The intro fanfare (about 15 s), written out note by note.

At 120 beats per minute a bar lasts 2 s, so the two title words of the intro, which land at
8 s and 10 s, fall on the downbeats of bars 5 and 6: a bright orchestra hit for the first word,
a lower, heavier one for the second. Four bars of rising brass over a timpani roll lead up to
them, and a short run carries into the final C major chord at 12 s, which is held and left to
ring out.
"""
import midi
from compose import fade_out

INTRO = dict(clip="Intro", scenes=["Intro"], levels=[])
TEMPO = 120
BEAT = midi.PPQ
BAR = 4 * BEAT

BRASS_CH, STRINGS_CH, TIMP_CH, HIT_CH, HORN_CH, GLOCK_CH, DRUM_CH = 0, 1, 2, 3, 4, 5, 9


def _setup(tr, ch, program, volume, pan, reverb=60):
    tr.program(0, ch, program)
    tr.cc(0, ch, 7, volume)
    tr.cc(0, ch, 10, pan)
    tr.cc(0, ch, 91, reverb)


def _chord(tr, ch, tick, dur, keys, vel):
    for k in keys:
        tr.note(tick, dur, ch, k, vel)


def compose(path):
    """Write the intro's MIDI file; returns its length in beats including the ring-out."""
    conductor = midi.Track("tempo")
    conductor.meter(0, 4)
    conductor.tempo(0, TEMPO)
    brass, strings, timp, hits, horns, glock, drums = (midi.Track(n) for n in (
        "brass", "strings", "timpani", "hits", "horns", "glock", "drums"))
    _setup(brass, BRASS_CH, 61, 110, 60)
    _setup(strings, STRINGS_CH, 48, 92, 40, 70)
    _setup(timp, TIMP_CH, 47, 110, 64, 50)
    _setup(hits, HIT_CH, 55, 100, 64, 50)
    _setup(horns, HORN_CH, 60, 96, 80)
    _setup(glock, GLOCK_CH, 9, 80, 90, 70)
    drums.cc(0, DRUM_CH, 7, 100)
    drums.cc(0, DRUM_CH, 91, 50)

    # Bars 1-4 (0-8 s): chords I, IV, V, V7 in swelling strings, a rising brass call.
    for bar, keys in enumerate([(48, 55, 64, 72), (53, 57, 65, 72), (55, 59, 67, 74), (55, 59, 65, 71)]):
        _chord(strings, STRINGS_CH, bar * BAR, BAR - 10, keys, 50 + 12 * bar)
    call = [(0, 60), (1, 64), (2, 67), (3, 72),   # bar 1: C E G C
            (4, 65), (5, 69), (6, 72), (7, 77),   # bar 2: F A C F
            (8, 67), (9, 71), (10, 74), (11, 79)]  # bar 3: G B D G
    for beat, key in call:
        vel = 70 + beat * 3
        brass.note(beat * BEAT, BEAT * 0.8, BRASS_CH, key, vel)
        horns.note(beat * BEAT, BEAT * 0.8, HORN_CH, key - 12, vel - 10)
    # bar 4: a held dominant seventh that swells under a snare roll
    _chord(brass, BRASS_CH, 3 * BAR, BAR - 20, (67, 71, 74, 77), 92)
    _chord(horns, HORN_CH, 3 * BAR, BAR - 20, (55, 59, 62), 86)
    for k in range(64):  # timpani roll on G through bars 1-4, growing
        timp.note(k * BEAT // 4, BEAT // 4, TIMP_CH, 43, 40 + k)
    for k in range(16):  # snare roll in bar 4
        drums.note(3 * BAR + k * BEAT // 4, BEAT // 4, DRUM_CH, 38, 50 + 4 * k)

    # Bar 5 (8 s): first word lands. Bright hit on C major, then three quick pickups.
    t5 = 4 * BAR
    _chord(hits, HIT_CH, t5, BEAT, (60, 64, 67, 72), 120)
    _chord(brass, BRASS_CH, t5, BEAT * 1.5, (64, 67, 72, 76), 120)
    _chord(horns, HORN_CH, t5, BEAT * 1.5, (48, 55, 60), 110)
    timp.note(t5, BEAT, TIMP_CH, 48, 120)
    drums.note(t5, BEAT, DRUM_CH, 49, 120)
    drums.note(t5, BEAT, DRUM_CH, 36, 120)
    for k, key in enumerate((72, 74, 76)):
        brass.note(t5 + (2 + k * 0.5) * BEAT, BEAT * 0.4, BRASS_CH, key, 96 + 4 * k)
    _chord(strings, STRINGS_CH, t5, BAR - 10, (52, 60, 67, 76), 96)

    # Bar 6 (10 s): second word lands. Low, heavy hit on F, then a run up to the tonic.
    t6 = 5 * BAR
    _chord(hits, HIT_CH, t6, BEAT, (41, 48, 53, 57), 124)
    _chord(brass, BRASS_CH, t6, BEAT * 1.5, (53, 57, 60, 65), 122)
    _chord(horns, HORN_CH, t6, BEAT * 1.5, (41, 48, 53), 116)
    timp.note(t6, BEAT, TIMP_CH, 41, 127)
    drums.note(t6, BEAT, DRUM_CH, 35, 127)
    drums.note(t6, BEAT, DRUM_CH, 57, 110)
    for k, key in enumerate((67, 69, 71, 72, 74, 76)):
        brass.note(t6 + (1.5 + k * 0.4) * BEAT, BEAT * 0.35, BRASS_CH, key, 90 + 4 * k)
    _chord(strings, STRINGS_CH, t6, BAR - 10, (53, 57, 65, 72), 96)
    _chord(strings, STRINGS_CH, t6 + 3 * BEAT, BEAT, (55, 59, 67, 74), 100)

    # Bar 7 (12 s): the final chord, held two seconds, with a glockenspiel sparkle.
    t7 = 6 * BAR
    hold = 4 * BEAT
    _chord(brass, BRASS_CH, t7, hold, (60, 64, 67, 72, 76), 112)
    _chord(horns, HORN_CH, t7, hold, (48, 55, 60, 64), 104)
    _chord(strings, STRINGS_CH, t7, hold, (36, 48, 55, 64, 72, 79), 104)
    timp.note(t7, BEAT, TIMP_CH, 48, 120)
    for k in range(12):  # timpani roll dying away under the chord
        timp.note(t7 + BEAT + k * BEAT // 4, BEAT // 4, TIMP_CH, 48, 90 - 6 * k)
    drums.note(t7, 2 * BEAT, DRUM_CH, 49, 118)
    drums.note(t7, BEAT, DRUM_CH, 36, 120)
    for k, key in enumerate((84, 88, 91, 96)):
        glock.note(t7 + k * BEAT // 3, BEAT * 2, GLOCK_CH, key, 90)
    for tr, ch in ((brass, BRASS_CH), (horns, HORN_CH), (strings, STRINGS_CH)):
        fade_out(tr, ch, t7 + BEAT, t7 + hold)
    end = t7 + hold + 6 * BEAT  # three seconds of ring-out
    midi.write(path, [conductor, brass, strings, timp, hits, horns, glock, drums], end_at=end)
    return end / BEAT
