"""Writes Standard MIDI Files (format 1) byte by byte.

A `Track` collects timed events in ticks; `write` sorts them (note-offs before other events at
the same tick, so repeated notes restart cleanly) and stores the file with delta times.
"""
import struct

PPQ = 480


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    """One track of timed MIDI events."""

    def __init__(self, name=""):
        self.events = []  # (tick, order, bytes)
        if name:
            data = name.encode("ascii", "replace")
            self.events.append((0, 0, b"\xff\x03" + _vlq(len(data)) + data))

    def note(self, tick, dur, ch, key, vel):
        """A note from `tick` lasting `dur` ticks (at least one)."""
        key = max(0, min(127, int(key)))
        vel = max(1, min(127, int(vel)))
        tick = max(0, int(round(tick)))
        end = tick + max(1, int(round(dur)))
        self.events.append((tick, 2, bytes([0x90 | ch, key, vel])))
        self.events.append((end, 1, bytes([0x80 | ch, key, 0])))

    def cc(self, tick, ch, num, val):
        """A control change."""
        self.events.append((int(tick), 0, bytes([0xB0 | ch, num, max(0, min(127, int(val)))])))

    def program(self, tick, ch, prog, bank=0):
        """Bank select (controller 0) and program change; the drum channel takes no bank."""
        if ch != 9:
            self.cc(tick, ch, 0, bank)
        self.events.append((int(tick), 0, bytes([0xC0 | ch, prog])))

    def tempo(self, tick, bpm):
        """A tempo change in beats per minute."""
        us = int(round(60_000_000 / bpm))
        self.events.append((int(tick), 0, b"\xff\x51\x03" + us.to_bytes(3, "big")))

    def meter(self, tick, beats, unit=4):
        """A time signature (beats per bar over the unit note)."""
        power = {2: 1, 4: 2, 8: 3}[unit]
        self.events.append((int(tick), 0, bytes([0xFF, 0x58, 4, beats, power, 24, 8])))

    def end_tick(self):
        """The tick of the last event."""
        return max((e[0] for e in self.events), default=0)

    def encode(self, end_at=None):
        """The track chunk's bytes, ending at `end_at` ticks (or the last event)."""
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _vlq(tick - now) + data
            now = tick
        end = max(now, end_at or 0)
        body += _vlq(end - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks, end_at=None):
    """Store the tracks as one format-1 file; every track ends at the same tick."""
    end = max([end_at or 0] + [t.end_tick() for t in tracks])
    if end_at:
        # A harmless controller at the very end: players stop at the last channel event, and
        # this one makes them play the ring-out after the last note too.
        tracks[0].cc(end, 15, 110, 0)
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ))
        for t in tracks:
            f.write(t.encode(end))
