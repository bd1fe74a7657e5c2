"""The game's non-animal sound effects, each one function returning its samples.

"Buzz" and "Fly" are loops: they are built from periodic parts (whole numbers of cycles per
loop) and filtered over several repeats, of which only the last is kept, so the end of the
file runs straight on into its start.
"""
import math
import random

from dsp import (RATE, biquad, curve, decay_env, exp_curve, fade_edges, mix, mul, n_samples,
                 noise, onepole_lp, osc, scale, softclip, vibrato)

SMASH_HIT = 8.0 - 6.6667       # the first title word lands this long after its sound starts
SMASH_DEEP_HIT = 10.0 - 8.8167  # and the second one this long after its sound starts


def _last_period(sig, period):
    """The settled last period of a periodic signal, turned to begin at a quiet zero crossing.

    Turning a periodic loop keeps it seamless; beginning where the signal crosses zero upwards
    in its quietest stretch leaves the encoder nothing sharp to smear at the file's two ends.
    """
    x = sig[len(sig) - period:]
    win = n_samples(0.005)
    energy = [v * v for v in x]
    run, env = sum(energy[-win:]), [0.0] * period
    for i in range(period):
        run += energy[i] - energy[i - win]
        env[i] = run
    best = min((i for i in range(period) if x[i - 1] < 0.0 <= x[i]),
               key=lambda i: env[i] * (1.0 + abs(x[i] - x[i - 1]) * 50.0))
    return x[best:] + x[:best]


def buzz():
    """Charge hum: a beating electric drone with a soft pulse, one second, seamless."""
    period = RATE  # one second; every frequency below is a whole number of Hz
    n = 3 * period
    t = [i / RATE for i in range(n)]
    hum = [0.0] * n
    for f, g, shape in [(110, 0.5, "saw"), (112, 0.35, "saw"), (220, 0.2, "square"),
                        (333, 0.12, "sine"), (55, 0.4, "sine")]:
        for i, v in enumerate(osc([float(f)] * n, shape)):
            hum[i] += v * g
    pulse = [0.75 + 0.25 * math.sin(2 * math.pi * 6 * x) for x in t]
    sweep = [1400 + 500 * math.sin(2 * math.pi * 2 * x) for x in t]
    out = biquad(mul(hum, pulse), "lp", sweep, 2.5)
    out = softclip(out, 1.5)
    return _last_period(out, period)


def fly():
    """Whoosh of a spinning ball: swelling wind three times a second, two seconds, seamless."""
    period = 2 * RATE
    base = noise(period, 201)
    n = 3 * period
    x = base * 3
    t = [i / RATE for i in range(n)]
    centre = [900 + 500 * math.sin(2 * math.pi * 3 * s) + 150 * math.sin(2 * math.pi * 0.5 * s)
              for s in t]
    wind = biquad(x, "bp", centre, 1.8)
    body = biquad(x, "lp", 450.0, 0.7)
    swell = [0.45 + 0.55 * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * s - 1.0)) ** 2 for s in t]
    out = [(w * 1.2 + b * 0.5) * g for w, b, g in zip(wind, body, swell)]
    return _last_period(out, period)


def _crackles(length, start, end, count, seed, f_lo=2500.0, f_hi=7000.0):
    rng = random.Random(seed)
    parts = []
    for k in range(count):
        u = rng.random()
        t = start + (end - start) * u ** 1.6
        d = rng.uniform(0.003, 0.012)
        m = n_samples(d)
        burst = biquad(noise(m, seed + k), "bp", rng.uniform(f_lo, f_hi), 1.5)
        burst = mul(burst, decay_env(m, 0.0005, d / 3))
        parts.append((burst, t, (1.0 - 0.7 * u) * rng.uniform(0.4, 1.0) * 2.5))
    return mix(length, *parts)


def firework():
    """A pop, then a shower of crackles that thins out."""
    length = 2.3
    n = n_samples(0.35)
    thump = mul(osc(exp_curve([(0, 160), (0.08, 55), (0.35, 40)], n), "sine"), decay_env(n, 0.002, 0.09))
    blast = mul(onepole_lp(noise(n, 301), 2500.0), decay_env(n, 0.001, 0.05))
    crack = _crackles(length, 0.12, 2.1, 160, 302)
    fizz_n = n_samples(2.0)
    fizz = mul(biquad(noise(fizz_n, 303), "hp", 5000.0), curve([(0, 0), (0.2, 0.12), (2.0, 0)], fizz_n))
    return fade_edges(mix(length, (thump, 0.0, 1.0), (blast, 0.0, 2.0), (crack, 0.0, 1.0),
                          (fizz, 0.1, 1.0)), 0.001, 0.05)


def _brass(freq, dur, seed, vib_cents=0.0):
    n = n_samples(dur)
    f = vibrato([freq] * n, 5.5, vib_cents, n, delay=0.15)
    tone = [a + 0.6 * b for a, b in zip(osc(f, "saw"), osc([x * 1.003 for x in f], "saw", 0.3))]
    cutoff = exp_curve([(0, 500), (0.04, 4200), (0.2, 2400), (dur, 1800)], n)
    tone = biquad(tone, "lp", cutoff, 1.2)
    env = curve([(0, 0), (0.015, 1), (0.08, 0.8), (dur - 0.06, 0.75), (dur, 0)], n)
    return mul(tone, env)


def win():
    """A short, bright brass fanfare with a sparkle on the last chord."""
    def hz(m):
        return 440.0 * 2 ** ((m - 69) / 12)
    notes = [(67, 0.0, 0.12), (72, 0.14, 0.12), (76, 0.28, 0.12), (79, 0.42, 1.05)]
    parts = [(_brass(hz(m), d, 400 + k, 25 if d > 0.5 else 0), t, 0.5) for k, (m, t, d) in enumerate(notes)]
    for m in (60, 64, 67):
        parts.append((_brass(hz(m), 1.05, 410 + m), 0.42, 0.25))
    n = n_samples(1.0)
    bell = [0.0] * n
    for m, g in ((96, 0.5), (103, 0.3)):
        bell = [b + g * v for b, v in zip(bell, osc([hz(m)] * n, "sine"))]
    parts.append((mul(bell, decay_env(n, 0.002, 0.25)), 0.42, 0.3))
    return fade_edges(mix(1.6, *parts), 0.002, 0.1)


def boing():
    """A spring that wobbles up and settles: 'boyoyoing'."""
    dur = 0.7
    n = n_samples(dur)
    base = exp_curve([(0, 140), (0.05, 210), (dur, 260)], n)
    wob_rate = curve([(0, 14), (dur, 24)], n)
    depth = curve([(0, 0.45), (dur, 0.05)], n)
    ph, f = 0.0, [0.0] * n
    for i in range(n):
        ph += wob_rate[i] / RATE
        f[i] = base[i] * (1.0 + depth[i] * math.sin(2 * math.pi * ph))
    tone = [0.7 * a + 0.4 * b for a, b in zip(osc(f, "tri"), osc([2 * x for x in f], "sine"))]
    tone = biquad(tone, "lp", 2500.0, 3.0)
    return fade_edges(mul(tone, decay_env(n, 0.004, 0.22)), 0.001, 0.05)


def hit():
    """A round, cartoon 'bonk'."""
    dur = 0.3
    n = n_samples(dur)
    knock = mul(osc(exp_curve([(0, 330), (0.03, 150), (dur, 110)], n), "sine"), decay_env(n, 0.001, 0.06))
    wood = mul(biquad(noise(n, 501), "bp", 900.0, 6.0), decay_env(n, 0.0005, 0.03))
    tap = mul(onepole_lp(noise(n, 502), 3000.0), decay_env(n, 0.0003, 0.006))
    return fade_edges(mix(dur, (knock, 0, 1.0), (wood, 0, 2.5), (tap, 0, 0.8)), 0.0005, 0.05)


def click():
    """A soft, short 'tock' for the menus."""
    dur = 0.07
    n = n_samples(dur)
    tone = mul(osc(exp_curve([(0, 1500), (dur, 1000)], n), "sine"), decay_env(n, 0.001, 0.01))
    tick = mul(onepole_lp(noise(n, 601), 4000.0), decay_env(n, 0.0003, 0.002))
    return fade_edges(mix(dur, (tone, 0, 1.0), (tick, 0, 0.5)), 0.0005, 0.02)


def _whoosh_in(dur, f_from, f_to, seed):
    n = n_samples(dur)
    centre = exp_curve([(0, f_from), (dur, f_to)], n)
    air = biquad(noise(n, seed), "bp", centre, 2.0)
    env = [((i / n) ** 2.2) for i in range(n)]
    return mul(air, env)


def smash():
    """A rising whoosh, then a bright crash with tinkling debris, right as the word lands."""
    hit_t = SMASH_HIT
    whoosh = _whoosh_in(hit_t, 400.0, 3500.0, 701)
    n = n_samples(0.9)
    thump = mul(osc(exp_curve([(0, 140), (0.1, 50), (0.9, 40)], n), "sine"), decay_env(n, 0.001, 0.14))
    crash = mul(biquad(noise(n, 702), "hp", 1500.0), decay_env(n, 0.001, 0.18))
    body = mul(onepole_lp(noise(n, 703), 1500.0), decay_env(n, 0.001, 0.06))
    debris = _crackles(1.0, 0.03, 0.9, 70, 704, 3000.0, 9000.0)
    return fade_edges(mix(hit_t + 1.0, (whoosh, 0.0, 0.6), (thump, hit_t, 1.2), (crash, hit_t, 0.9),
                          (body, hit_t, 1.5), (debris, hit_t, 0.7)), 0.01, 0.1)


def smash_deep():
    """A lower rising whoosh, then a deep boom with a rumbling tail."""
    hit_t = SMASH_DEEP_HIT
    whoosh = _whoosh_in(hit_t, 200.0, 1600.0, 801)
    n = n_samples(1.2)
    boom = mul(osc(exp_curve([(0, 95), (0.15, 38), (1.2, 30)], n), "sine"), decay_env(n, 0.002, 0.35))
    rumble = mul(biquad(noise(n, 802), "lp", 260.0, 0.9), decay_env(n, 0.002, 0.4))
    punch = mul(onepole_lp(noise(n, 803), 900.0), decay_env(n, 0.001, 0.05))
    out = mix(hit_t + 1.2, (whoosh, 0.0, 0.6), (boom, hit_t, 1.3), (rumble, hit_t, 2.2),
              (punch, hit_t, 1.5))
    return fade_edges(softclip(out, 1.2), 0.01, 0.15)


EFFECTS = {
    "Buzz": buzz, "Fly": fly, "Firework": firework, "Win": win, "Boing": boing, "Hit": hit,
    "Click": click, "Smash": smash, "SmashDeep": smash_deep,
}
LOOPS = ("Buzz", "Fly")
