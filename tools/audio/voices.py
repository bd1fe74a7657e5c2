"""The animals' voices: a little source-filter throat (buzzing source, formant resonances).

Each animal is one function that returns its samples. The throat takes a pitch track, a vowel
track and a loudness track; animals differ by pitch, vowels, throat size ("shift" scales the
formants: small animals have short throats and high formants), breathiness and growl.
"""
import math

from dsp import (RATE, biquad, curve, exp_curve, fade_edges, jitter, mix, mul, n_samples,
                 noise, onepole_lp, osc, scale, softclip, vibrato)

# Formant frequencies F1, F2, F3 (Hz) of the vowels our animals use.
VOWELS = {
    "a": (850, 1300, 2700), "o": (550, 950, 2600), "u": (350, 800, 2400),
    "e": (550, 1900, 2700), "i": (320, 2400, 3100), "ae": (750, 1750, 2700),
    "uh": (620, 1150, 2600), "m": (270, 1100, 2400), "w": (300, 700, 2300),
    "r": (450, 1200, 1650), "brass": (700, 1600, 2900),
}
FORMANT_GAINS = (1.0, 0.6, 0.3)


def voice(dur, pitch, vowels, amp, seed, shift=1.0, breath=0.05, growl=0.0, growl_rate=30.0,
          vib=(5.5, 0.0), jit=0.01, nasal=0.0, drive=0.0, width=1.0):
    """One vocal gesture of `dur` s; pitch/vowels/amp are breakpoint tracks over that time."""
    n = n_samples(dur)
    f0 = exp_curve(pitch, n)
    f0 = vibrato(f0, vib[0], vib[1], n, delay=min(0.15, dur / 3))
    f0 = jitter(f0, seed, jit)
    src = onepole_lp(osc(f0, "saw"), 1800.0)
    hiss = noise(n, seed + 1)
    src = [s * (1.0 - breath) + h * breath * 1.5 for s, h in zip(src, hiss)]
    if growl > 0:
        rough = osc(jitter([growl_rate] * n, seed + 2, 0.25, 12.0), "sine")
        src = [s * (1.0 - growl * (0.5 + 0.5 * r)) for s, r in zip(src, rough)]
    tracks = []
    for k in range(3):
        pts = [(t, VOWELS[v][k] * shift if isinstance(v, str) else v[k] * shift) for t, v in vowels]
        tracks.append(curve(pts, n, smooth=True))
    out = [0.0] * n
    for k in range(3):
        bw = [60.0 + 0.08 * f for f in tracks[k]]
        q = [max(1.0, f / (b * width)) for f, b in zip(tracks[k], bw)]
        band = biquad(src, "bp", tracks[k], q)
        g = FORMANT_GAINS[k] * (1.0 - 0.7 * nasal if k else 1.0)
        for i, v in enumerate(band):
            out[i] += v * g
    if nasal > 0:
        hum = biquad(src, "bp", 260.0 * shift, 4.0)
        out = [o + h * nasal * 0.8 for o, h in zip(out, hum)]
    if drive > 0:
        out = softclip(scale(out, 3.0), drive)
    out = biquad(out, "lp", 7000.0, 0.7)  # keeps the breath from hissing
    return fade_edges(mul(out, curve(amp, n, smooth=True)), 0.003, 0.02)


def cat():
    """A rising and falling 'mi-aa-ow'."""
    return voice(0.78, [(0, 480), (0.12, 640), (0.35, 720), (0.6, 580), (0.78, 450)],
                 [(0, "m"), (0.06, "i"), (0.14, "e"), (0.32, "a"), (0.56, "o"), (0.78, "u")],
                 [(0, 0), (0.05, 0.6), (0.18, 1), (0.55, 0.85), (0.78, 0)],
                 seed=11, shift=1.35, breath=0.08, vib=(6.0, 25), nasal=0.2)


def _bark(seed, base):
    return voice(0.17, [(0, base * 1.3), (0.03, base * 1.6), (0.17, base * 0.9)],
                 [(0, "u"), (0.03, "a"), (0.1, "uh"), (0.17, "u")],
                 [(0, 0), (0.008, 1), (0.08, 0.8), (0.17, 0)],
                 seed=seed, shift=1.0, breath=0.3, jit=0.05, drive=2.0, width=1.4)


def dog():
    """Two quick, rough 'woof's."""
    return mix(0.55, (_bark(21, 330), 0.0, 1.0), (_bark(23, 300), 0.27, 0.9))


def monkey():
    """Excited 'ooh-ooh-aah-aah-ee-ee' chatter."""
    sylls = [(0.00, 560, 700, "u", "o"), (0.10, 600, 760, "u", "o"), (0.21, 720, 900, "o", "a"),
             (0.32, 760, 980, "o", "a"), (0.43, 900, 1150, "a", "e"), (0.53, 950, 1250, "e", "i"),
             (0.63, 1000, 1350, "e", "i"), (0.73, 1050, 1400, "i", "i")]
    parts = []
    for k, (t, f1, f2, v1, v2) in enumerate(sylls):
        d = 0.085
        s = voice(d, [(0, f1), (d * 0.6, f2), (d, f2 * 0.95)], [(0, v1), (d * 0.7, v2)],
                  [(0, 0), (0.01, 1), (d * 0.6, 0.8), (d, 0)], seed=31 + k, shift=1.45,
                  breath=0.12, jit=0.03, drive=1.2)
        parts.append((s, t, 0.8 + 0.03 * k))
    return mix(0.85, *parts)


def elephant():
    """A brassy trumpet blast with a scoop up and a wobbling fall."""
    v = voice(1.0, [(0, 280), (0.09, 600), (0.45, 640), (0.8, 540), (1.0, 440)],
              [(0, "brass"), (1.0, "brass")],
              [(0, 0), (0.05, 0.8), (0.12, 1), (0.75, 0.9), (1.0, 0)],
              seed=41, shift=1.0, breath=0.1, growl=0.25, growl_rate=45, vib=(7.0, 85),
              jit=0.02, drive=3.0, width=0.6)
    n = len(v)
    air = biquad(noise(n, 42), "bp", 3200.0, 1.2)
    air = mul(air, curve([(0, 0), (0.08, 0.25), (0.8, 0.15), (1.0, 0)], n))
    return [a + b for a, b in zip(v, air)]


def penguin():
    """Honk, honk, hooonk: a nasal, squeaky bray."""
    parts = []
    for k, (t, d) in enumerate([(0.0, 0.14), (0.2, 0.14), (0.4, 0.36)]):
        s = voice(d, [(0, 380), (d * 0.5, 620), (d, 560)], [(0, "a"), (d, "ae")],
                  [(0, 0), (0.015, 1), (d * 0.7, 0.85), (d, 0)], seed=51 + k, shift=1.2,
                  breath=0.06, nasal=0.45, drive=2.5, vib=(11.0, 40 * k))
        parts.append((s, t, 1.0))
    return mix(0.8, *parts)


def dino():
    """A big, rumbling, cartoon 'RAWRR' that opens up and sinks."""
    v = voice(1.15, [(0, 85), (0.18, 150), (0.5, 125), (1.15, 68)],
              [(0, "r"), (0.15, "a"), (0.6, "o"), (1.15, "u")],
              [(0, 0), (0.1, 0.8), (0.25, 1), (0.8, 0.8), (1.15, 0)],
              seed=61, shift=0.72, breath=0.3, growl=0.65, growl_rate=27, jit=0.04, drive=3.0)
    n = len(v)
    sub = mul(osc(exp_curve([(0, 42), (0.18, 75), (1.15, 34)], n), "sine"),
              curve([(0, 0), (0.2, 0.5), (0.9, 0.3), (1.15, 0)], n))
    return [a + b for a, b in zip(v, sub)]


def cow():
    """A long, low 'mmmooooo'."""
    return voice(1.15, [(0, 110), (0.25, 138), (0.7, 132), (1.15, 92)],
                 [(0, "m"), (0.2, "m"), (0.38, "u"), (0.7, "o"), (1.15, "u")],
                 [(0, 0), (0.15, 0.7), (0.4, 1), (0.85, 0.85), (1.15, 0)],
                 seed=71, shift=0.85, breath=0.06, vib=(4.5, 15), nasal=0.5)


def _hoot(d, f, seed):
    n = n_samples(d)
    fr = jitter(exp_curve([(0, f * 0.96), (d * 0.3, f), (d, f * 0.9)], n), seed, 0.004)
    tone = [a + 0.15 * b for a, b in zip(osc(fr, "sine"), osc([2 * x for x in fr], "sine"))]
    air = scale(biquad(noise(n, seed), "bp", f * 2.0, 2.0), 0.35)
    env = curve([(0, 0), (0.035, 1), (d * 0.6, 0.8), (d, 0)], n, smooth=True)
    return mul([a + b for a, b in zip(tone, air)], env)


def owl():
    """Soft 'hoo ... hoo-hoooo'."""
    return mix(1.0, (_hoot(0.2, 400, 81), 0.0, 0.8), (_hoot(0.14, 420, 82), 0.36, 0.8),
               (_hoot(0.46, 390, 83), 0.54, 1.0))


def sheep():
    """A quavering 'baa-a-a-a'."""
    v = voice(0.82, [(0, 340), (0.08, 420), (0.5, 390), (0.82, 340)],
              [(0, "m"), (0.05, "ae"), (0.4, "ae"), (0.82, "a")],
              [(0, 0), (0.03, 1), (0.6, 0.8), (0.82, 0)],
              seed=91, shift=1.15, breath=0.1, vib=(8.0, 70), nasal=0.3)
    n = len(v)
    trem = [0.7 + 0.3 * math.sin(2 * math.pi * 8.0 * i / RATE) for i in range(n)]
    return mul(v, trem)


def tiger():
    """A rolling 'grrr' that bursts into a 'ROWR'."""
    grr = voice(0.4, [(0, 95), (0.4, 105)], [(0, "r"), (0.4, "uh")],
                [(0, 0), (0.08, 0.45), (0.36, 0.55), (0.4, 0.3)],
                seed=101, shift=0.9, breath=0.25, growl=0.85, growl_rate=22, drive=2.0)
    roar = voice(0.68, [(0, 160), (0.15, 250), (0.45, 205), (0.68, 140)],
                 [(0, "uh"), (0.12, "a"), (0.4, "o"), (0.68, "u")],
                 [(0, 0.3), (0.06, 1), (0.45, 0.85), (0.68, 0)],
                 seed=102, shift=0.9, breath=0.22, growl=0.4, growl_rate=36, drive=3.0)
    return mix(1.05, (grr, 0.0, 1.0), (roar, 0.36, 1.0))


def hippo():
    """A deep, jolly 'ho-ho-ho-hooo'."""
    parts = []
    for k, (t, f, d) in enumerate([(0, 135, 0.12), (0.16, 124, 0.12), (0.32, 114, 0.12),
                                   (0.48, 100, 0.3)]):
        s = voice(d, [(0, f * 1.1), (d, f * 0.9)], [(0, "uh"), (d * 0.4, "o"), (d, "u")],
                  [(0, 0), (0.012, 1), (d * 0.5, 0.7), (d, 0)], seed=111 + k, shift=0.75,
                  breath=0.18, growl=0.2, jit=0.03, drive=1.5)
        parts.append((s, t, 1.0))
    return mix(0.8, *parts)


def zebra():
    """A shaking, falling whinny 'hii-ii-ii-haa'."""
    return voice(0.95, [(0, 820), (0.12, 980), (0.6, 640), (0.95, 430)],
                 [(0, "i"), (0.3, "e"), (0.7, "ae"), (0.95, "a")],
                 [(0, 0), (0.04, 1), (0.7, 0.8), (0.95, 0)],
                 seed=121, shift=1.2, breath=0.15, vib=(13.0, 160), jit=0.02, drive=1.5)


def icebear():
    """A breathy huff, then a warm, grumbly 'hrrumf'."""
    n = n_samples(0.14)
    huff = mul(biquad(noise(n, 131), "bp", 700.0, 0.8),
               curve([(0, 0), (0.01, 1), (0.14, 0)], n))
    grum = voice(0.55, [(0, 125), (0.15, 140), (0.55, 98)], [(0, "o"), (0.3, "uh"), (0.55, "u")],
                 [(0, 0), (0.05, 0.9), (0.35, 1), (0.55, 0)],
                 seed=132, shift=0.8, breath=0.2, growl=0.55, growl_rate=17, drive=1.5)
    return mix(0.75, (huff, 0.0, 0.8), (grum, 0.16, 1.0))


def moose():
    """A goofy, nasal bellow 'mwaaaah' that wobbles and creaks at the end."""
    return voice(1.05, [(0, 170), (0.2, 225), (0.6, 190), (1.05, 120)],
                 [(0, "m"), (0.12, "u"), (0.35, "a"), (0.8, "uh"), (1.05, "u")],
                 [(0, 0), (0.1, 0.8), (0.3, 1), (0.8, 0.8), (1.05, 0)],
                 seed=141, shift=0.8, breath=0.08, growl=0.3, growl_rate=14, vib=(4.0, 45),
                 nasal=0.6, drive=1.5)


ANIMALS = {
    "Cat": cat, "Dog": dog, "Monkey": monkey, "Elephant": elephant, "Penguin": penguin,
    "Dino": dino, "Cow": cow, "Owl": owl, "Sheep": sheep, "Tiger": tiger, "Hippo": hippo,
    "Zebra": zebra, "IceBear": icebear, "Moose": moose,
}
