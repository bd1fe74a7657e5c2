#!/usr/bin/env python3
"""The long self-playing soak: runs headless --autoplay matches one game process after another,
with 2 to 5 animals on every level in turn, for a given number of wall-clock minutes, and
watches for crashes, warnings and errors in the trace, resident-memory growth inside a process
(VmRSS from /proc/<pid>/status) and matches that never end. Prints one line per process and a
summary; every finding comes with the command line that repeats it.

Exit status: the sum of 1 (a process crashed or failed), 2 (a warning or an error was logged),
4 (memory grew within a process) and 8 (a match never ended)."""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

PLAYER_TYPES = ["Cat", "Dog", "Monkey", "Elephant", "Penguin", "Dino", "Cow",
                "Owl", "Sheep", "Tiger", "Hippo", "Zebra", "IceBear", "Moose"]
LEVELS = ["CityDay", "CityNight", "TropicIsland"]
SAMPLE_SECONDS = 0.02
# A match that has gone on this long in game time counts as one that never ends.
MATCH_LIMIT_S = 600.0


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def plan(index, base_seed):
    """The line-up, level and seed of the index-th process (the same every soak)."""
    rng = random.Random(base_seed * 7919 + index)
    count = 2 + index % 4
    return {"seed": base_seed + index, "level": LEVELS[index % len(LEVELS)],
            "players": rng.sample(PLAYER_TYPES, count)}


def read_trace(path):
    events = []
    try:
        with open(path) as f:
            for line in f:
                try:
                    events.append(json.loads(line))
                except ValueError:
                    events.append({"event": "unreadable", "text": line.strip()})
    except OSError:
        pass
    return events


def matches_of(events):
    """(start, end or None, winner or None) of each match in the trace."""
    out, start = [], None
    for e in events:
        kind = e.get("event")
        if kind == "scene" and e.get("name") == "game":
            if start is not None:
                out.append((start, None, None))
            start = e.get("t", 0.0)
        elif kind in ("win", "draw") and start is not None:
            out.append((start, e.get("t", 0.0), e.get("player") if kind == "win" else None))
            start = None
    if start is not None:
        out.append((start, None, None))
    return out


def memory_growth(samples):
    """RSS in KiB after the first match had begun (a quarter in), at its peak and at the end."""
    if len(samples) < 8:
        return None
    settled = samples[len(samples) // 4:]
    first = sorted(settled[:max(1, len(settled) // 4)])[len(settled[:max(1, len(settled) // 4)]) // 2]
    last = sorted(settled[-max(1, len(settled) // 4):])[len(settled[-max(1, len(settled) // 4):]) // 2]
    return first, max(samples), last


def run_one(game, index, args, work):
    p = plan(index, args.seed)
    home = os.path.join(work, f"home{index}")
    os.makedirs(os.path.join(home, "wimmelpottz"), exist_ok=True)
    with open(os.path.join(home, "wimmelpottz", "settings.cfg"), "w") as f:
        f.write(f'[game]\n\nlevel="{p["level"]}"\n')
    trace = os.path.join(work, f"trace{index}.jsonl")
    quit_after = args.matches * MATCH_LIMIT_S + 60.0
    cmd = [game, "--headless", "--scene=game", "--autoplay", "--players=" + ",".join(p["players"]),
           f"--seed={p['seed']}", f"--matches={args.matches}", f"--quit-after={quit_after:g}",
           f"--trace={trace}"]
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_VIDEODRIVER="offscreen")
    repeat = f"XDG_DATA_HOME=<folder with wimmelpottz/settings.cfg: level=\"{p['level']}\"> " + " ".join(cmd[:-1])
    started = time.monotonic()
    with open(os.path.join(work, f"out{index}.txt"), "w") as out:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, env=env)
        samples = []
        while proc.poll() is None:
            kib = rss_kib(proc.pid)
            if kib:
                samples.append(kib)
            time.sleep(SAMPLE_SECONDS)
    wall = time.monotonic() - started
    events = read_trace(trace)
    logs = [e for e in events if e.get("event") == "log"]
    matches = matches_of(events)
    ended = [m for m in matches if m[1] is not None]
    never = [m for m in matches if m[1] is None or m[1] - m[0] > MATCH_LIMIT_S]
    game_time = max((e.get("t", 0.0) for e in events), default=0.0)
    return {"index": index, "plan": p, "rc": proc.returncode, "wall": wall, "logs": logs,
            "matches": matches, "ended": ended, "never": never, "game_time": game_time,
            "samples": samples, "growth": memory_growth(samples), "repeat": repeat,
            "out": os.path.join(work, f"out{index}.txt"),
            "throws": sum(1 for e in events if e.get("event") == "throw")}


def describe(r, args):
    p, g = r["plan"], r["growth"]
    mem = "rss n/a" if not g else f"rss {g[0] // 1024}->{g[2] // 1024} MiB (peak {g[1] // 1024})"
    lengths = " ".join(f"{m[1] - m[0]:.0f}s" for m in r["ended"])
    return (f"#{r['index']:<3} {p['level']:<12} {','.join(p['players']):<36} seed {p['seed']:<5} "
            f"rc {r['rc']:<3} matches {len(r['ended'])}/{args.matches} [{lengths}] throws {r['throws']:<4} "
            f"game {r['game_time']:.0f}s wall {r['wall']:.1f}s {mem} logs {len(r['logs'])}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("minutes", nargs="?", type=float, default=10.0, help="wall-clock minutes to soak")
    ap.add_argument("--game", required=True, help="the game binary")
    ap.add_argument("--matches", type=int, default=5, help="matches per game process")
    ap.add_argument("--seed", type=int, default=1, help="first seed")
    ap.add_argument("--max-runs", type=int, default=0, help="stop after this many processes (0: time only)")
    ap.add_argument("--keep", help="keep traces and outputs in this folder")
    ap.add_argument("--growth-mib", type=float, default=24.0, help="RSS growth within a process that counts")
    args = ap.parse_args()

    work = args.keep or tempfile.mkdtemp(prefix="wimmel_soak_")
    os.makedirs(work, exist_ok=True)
    deadline = time.monotonic() + args.minutes * 60.0
    results = []
    index = 0
    while time.monotonic() < deadline and (args.max_runs <= 0 or index < args.max_runs):
        r = run_one(args.game, index, args, work)
        results.append(r)
        print(describe(r, args), flush=True)
        index += 1

    crashed = [r for r in results if r["rc"] != 0]
    warned = [r for r in results if r["logs"]]
    grew = [r for r in results if r["growth"] and r["growth"][2] - r["growth"][0] > args.growth_mib * 1024]
    never = [r for r in results if r["never"]]
    ended = sum(len(r["ended"]) for r in results)
    lengths = sorted(m[1] - m[0] for r in results for m in r["ended"])
    print()
    print(f"soak: {len(results)} processes, {ended} matches ended, "
          f"{sum(r['game_time'] for r in results) / 3600:.2f} h of game time, "
          f"{sum(r['wall'] for r in results) / 60:.1f} min of wall time")
    if lengths:
        print(f"match length (game s): median {lengths[len(lengths) // 2]:.0f}, "
              f"90th percentile {lengths[int(len(lengths) * 0.9)]:.0f}, longest {lengths[-1]:.0f}")
    peaks = [r["growth"][1] for r in results if r["growth"]]
    if peaks:
        print(f"peak RSS: {max(peaks) // 1024} MiB; largest growth within a process: "
              f"{max((r['growth'][2] - r['growth'][0]) for r in results if r['growth']) / 1024:.1f} MiB")
    print(f"crashes or failures: {len(crashed)}")
    for r in crashed:
        print(f"  rc {r['rc']}: {r['repeat']}  (output: {r['out']})")
    texts = {}
    for r in warned:
        for e in r["logs"]:
            texts.setdefault(f"{e.get('level')}: {e.get('text')}", []).append(r)
    print(f"processes with warnings or errors: {len(warned)}")
    for text, rs in sorted(texts.items()):
        print(f"  {len(rs)}x {text}  (first: {rs[0]['repeat']})")
    print(f"processes whose memory grew by more than {args.growth_mib:g} MiB: {len(grew)}")
    for r in grew:
        print(f"  {describe(r, args)}\n    {r['repeat']}")
    print(f"processes with a match that never ended (over {MATCH_LIMIT_S:.0f} s of game time): {len(never)}")
    for r in never:
        print(f"  {r['plan']['level']} {','.join(r['plan']['players'])}: {r['repeat']}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"traces and outputs: {work}")
    sys.exit((1 if crashed else 0) + (2 if warned else 0) + (4 if grew else 0) + (8 if never else 0))


if __name__ == "__main__":
    main()
