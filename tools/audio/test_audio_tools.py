"""Tests of the audio tools' exact parts: MIDI bytes, chord symbols, loudness, seam check.

    python3 -m unittest discover -s tools/audio -p "test_*.py"
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_audio  # noqa: E402
import dsp  # noqa: E402
import effects  # noqa: E402
import loudness  # noqa: E402
import midi  # noqa: E402
import theory  # noqa: E402


def _read_track_events(data):
    """(absolute tick, event bytes) of the first track after the header, and its end tick."""
    assert data[:4] == b"MThd"
    pos = 8 + struct.unpack(">I", data[4:8])[0]
    assert data[pos:pos + 4] == b"MTrk"
    end = pos + 8 + struct.unpack(">I", data[pos + 4:pos + 8])[0]
    pos += 8
    tick, out = 0, []
    while pos < end:
        delta = 0
        while True:
            b = data[pos]
            pos += 1
            delta = (delta << 7) | (b & 0x7F)
            if b < 0x80:
                break
        tick += delta
        if data[pos] == 0xFF:
            length = data[pos + 2]
            out.append((tick, data[pos:pos + 3 + length]))
            pos += 3 + length
        else:
            size = 2 if data[pos] & 0xF0 in (0xC0, 0xD0) else 3
            out.append((tick, data[pos:pos + size]))
            pos += size
    return out


class MidiTest(unittest.TestCase):
    def test_variable_length_quantities(self):
        for value, encoded in [(0, b"\x00"), (127, b"\x7f"), (128, b"\x81\x00"),
                               (8192, b"\xc0\x00"), (0x0FFFFFFF, b"\xff\xff\xff\x7f")]:
            self.assertEqual(midi._vlq(value), encoded, value)

    def test_repeated_note_is_released_before_it_sounds_again(self):
        tr = midi.Track()
        tr.note(0, 480, 0, 60, 100)
        tr.note(480, 480, 0, 60, 90)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "t.mid")
            midi.write(path, [tr], end_at=2000)
            with open(path, "rb") as f:
                events = _read_track_events(f.read())
        at_480 = [e for t, e in events if t == 480]
        self.assertEqual(at_480[0][0], 0x80)  # off first
        self.assertEqual(at_480[1][0], 0x90)
        self.assertEqual(events[-1], (2000, b"\xff\x2f\x00"))  # the track runs to the ring-out


class ChordTest(unittest.TestCase):
    def test_symbols_in_a_key(self):
        f = theory.NOTE_PC["F"]
        cases = [("I", {5, 9, 0}), ("vi", {2, 5, 9}), ("V7", {0, 4, 7, 10}),
                 ("II7", {7, 11, 2, 5}), ("bVII", {3, 7, 10}), ("ii7", {7, 10, 2, 5}),
                 ("#ivdim7", {11, 2, 5, 8}), ("Imaj9", {5, 9, 0, 4, 7})]
        for sym, pcs in cases:
            self.assertEqual(theory.chord(sym, f).pcs, pcs, sym)

    def test_bad_symbols_are_refused(self):
        for sym in ("X", "Imaj13", ""):
            with self.assertRaises(ValueError):
                theory.chord(sym, 0)

    def test_voicing_moves_smoothly(self):
        c = theory.chord("I", 0)
        f = theory.chord("IV", 0)
        first = theory.voice(c, 62, 3)
        second = theory.voice(f, 62, 3, first)
        self.assertLessEqual(sum(abs(a - b) for a, b in zip(first, second)), 5)


class LoudnessTest(unittest.TestCase):
    def test_reference_sine_levels(self):
        # A 997 Hz sine in both channels at -23 dBFS reads -23 LUFS; at 48 kHz the filters are
        # the published ones.
        shelf, hp = loudness.k_weighting(48000)
        self.assertAlmostEqual(shelf[0], 1.53512485958697, places=9)
        self.assertAlmostEqual(hp[4], -1.99004745483398, places=9)
        with tempfile.TemporaryDirectory() as tmp:
            for rate, level in ((44100, -23.0), (48000, -18.0)):
                path = os.path.join(tmp, "sine.wav")
                subprocess.run(["sox", "-n", "-r", str(rate), "-c", "2", path, "synth", "5",
                                "sine", "997", "gain", str(level)], check=True)
                self.assertAlmostEqual(loudness.integrated(path), level, delta=0.1)

    def test_silence_is_minus_infinity(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "quiet.wav")
            subprocess.run(["sox", "-n", "-r", "44100", path, "trim", "0", "2"], check=True)
            self.assertEqual(loudness.integrated(path), float("-inf"))


class LoopTest(unittest.TestCase):
    def test_seam_check_tells_a_clean_loop_from_a_clicking_one(self):
        n = dsp.RATE
        clean = [0.5 * math.sin(2 * math.pi * 220 * i / dsp.RATE) for i in range(n)]
        clicking = [0.5 * math.sin(2 * math.pi * 220.5 * i / dsp.RATE) for i in range(n)]
        with tempfile.TemporaryDirectory() as tmp:
            results = []
            for sig in (clean, clicking):
                path = os.path.join(tmp, "loop.wav")
                dsp.write_wav(path, sig)
                at_seam, typical, _, _ = check_audio.seam(path)
                results.append(at_seam <= typical)
        self.assertEqual(results, [True, False])

    def test_loops_are_periodic_before_encoding(self):
        for make in (effects.buzz, effects.fly):
            x = make()
            step = max(abs(b - a) for a, b in zip(x, x[1:]))
            self.assertLess(abs(x[0] - x[-1]), step, make.__name__)
            self.assertLess(x[-1], 0.0 + step)


if __name__ == "__main__":
    unittest.main()
