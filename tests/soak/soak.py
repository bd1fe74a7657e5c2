#!/usr/bin/env python3
"""The long self-playing soak, in two modes.

Seeds (the default): headless --autoplay game processes for the seeds FIRST..FIRST+RUNS-1, one
process per seed playing --matches matches, each with 2 to 5 animals on one of the three levels
(in turn) and a window of a random shape from 5:4 to 32:9, several processes at once with --jobs.
It watches for crashes, sanitizer reports (AddressSanitizer, UndefinedBehaviorSanitizer,
LeakSanitizer lines in the output), warnings and errors in the trace, resident-memory growth
inside a process (VmRSS from /proc/<pid>/status) and matches that never end. Prints one line per
process and a summary; every finding comes with the command line that repeats it.

Series (--series=N): ONE process plays N matches in a row and the resident memory is read at the
first turn of match 1, 10, 100, ... and N (the trace's "scene" events count the matches). The
self-playing aim cannot end every layout, so a timed input file presses the pause button and
"Restart" every --restart-after seconds of game time: a match still running then is cut short
and the next one begins (the same scene change as after a win). The window is 1280x720 there,
where the input file's clicks land on those buttons.

Exit status (seeds mode): the sum of 1 (a process crashed or failed), 2 (a warning or an error
was logged), 4 (memory grew within a process), 8 (a match never ended) and 16 (a sanitizer
reported something, leaks included). Series mode: 1 (crash or failure), 2 (logged warnings),
4 (memory grew by more than --growth-mib from match 1 to the last; Release only), 16 (sanitizer),
32 (the run stopped short of N matches: it stalled or left the match)."""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import FIRST_COMPLETED, ThreadPoolExecutor, wait

PLAYER_TYPES = ["Cat", "Dog", "Monkey", "Elephant", "Penguin", "Dino", "Cow",
                "Owl", "Sheep", "Tiger", "Hippo", "Zebra", "IceBear", "Moose"]
LEVELS = ["CityDay", "CityNight", "TropicIsland"]
SAMPLE_SECONDS = 0.02
# A match that has gone on this long in game time counts as one that never ends.
MATCH_LIMIT_S = 600.0
# The window's shapes: from 5:4 to 32:9.
RATIO_MIN, RATIO_MAX = 5 / 4, 32 / 9
# Lines of the sanitizers' reports in a process's output.
SANITIZER_LINE = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
                            r"WARNING: AddressSanitizer|SUMMARY: (Address|Undefined|Leak)Sanitizer")
LEAK_LINE = re.compile(r"^(Direct|Indirect) leak of (\d+) byte")
# Series mode: the pause button (top right) and the pause menu's "Restart" in a 1280x720 window.
SERIES_WINDOW = (1280, 720)
PAUSE_BUTTON = (1215, 63)
RESTART_BUTTON = (640, 345)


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
    """The line-up, level, window and seed of the index-th process (the same every soak)."""
    rng = random.Random(base_seed * 7919 + index)
    count = 2 + index % 4
    players = rng.sample(PLAYER_TYPES, count)
    ratio = rng.uniform(RATIO_MIN, RATIO_MAX)
    height = rng.randint(600, 1080)
    width = int(round(height * ratio / 2)) * 2
    return {"seed": base_seed + index, "level": LEVELS[index % len(LEVELS)],
            "players": players, "window": (width, height)}


def parse_events(lines):
    events = []
    for line in lines:
        try:
            events.append(json.loads(line))
        except ValueError:
            events.append({"event": "unreadable", "text": line.strip()})
    return events


def read_trace(path):
    try:
        with open(path) as f:
            return parse_events(f)
    except OSError:
        return []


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
    quarter = max(1, len(settled) // 4)
    first = sorted(settled[:quarter])[quarter // 2]
    last = sorted(settled[-quarter:])[quarter // 2]
    return first, max(samples), last


def sanitizer_findings(out_path):
    """(report lines, leaked bytes) in a process's output."""
    reports, leaked = [], 0
    try:
        with open(out_path, errors="replace") as f:
            for line in f:
                if SANITIZER_LINE.search(line):
                    reports.append(line.strip())
                m = LEAK_LINE.match(line.strip())
                if m:
                    leaked += int(m.group(2))
    except OSError:
        pass
    return reports, leaked


def game_env(home):
    env = dict(os.environ, XDG_DATA_HOME=home, SDL_VIDEODRIVER="offscreen")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    return env


def make_home(work, name, level):
    home = os.path.join(work, name)
    os.makedirs(os.path.join(home, "wimmelpottz"), exist_ok=True)
    with open(os.path.join(home, "wimmelpottz", "settings.cfg"), "w") as f:
        f.write(f'[game]\n\nlevel="{level}"\n')
    return home


def run_one(game, index, args, work):
    p = plan(index, args.seed)
    home = make_home(work, f"home{index}", p["level"])
    trace = os.path.join(work, f"trace{index}.jsonl")
    quit_after = args.matches * MATCH_LIMIT_S + 60.0
    cmd = [game, "--headless", "--scene=game", "--autoplay", "--players=" + ",".join(p["players"]),
           f"--seed={p['seed']}", f"--matches={args.matches}", f"--quit-after={quit_after:g}",
           "--window={}x{}".format(*p["window"]), f"--trace={trace}"]
    repeat = f"XDG_DATA_HOME=<folder with wimmelpottz/settings.cfg: level=\"{p['level']}\"> " + " ".join(cmd[:-1])
    out_path = os.path.join(work, f"out{index}.txt")
    started = time.monotonic()
    with open(out_path, "w") as out:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, env=game_env(home))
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
    game_time = max((e.get("t", 0.0) for e in events), default=0.0)
    # A match that did not end counts as never ending once it had its full time; one cut short by
    # the quit time (after long earlier matches) is only "unfinished".
    never = [m for m in matches if (m[1] if m[1] is not None else game_time) - m[0] > MATCH_LIMIT_S
             or (m[1] is None and game_time - m[0] >= MATCH_LIMIT_S)]
    unfinished = [m for m in matches if m[1] is None and m not in never]
    reports, leaked = sanitizer_findings(out_path)
    return {"index": index, "plan": p, "rc": proc.returncode, "wall": wall, "logs": logs,
            "matches": matches, "ended": ended, "never": never, "unfinished": unfinished,
            "game_time": game_time, "samples": samples, "growth": memory_growth(samples),
            "repeat": repeat, "out": out_path, "sanitizer": reports, "leaked": leaked,
            "throws": sum(1 for e in events if e.get("event") == "throw")}


def describe(r, args):
    p, g = r["plan"], r["growth"]
    mem = "rss n/a" if not g else f"rss {g[0] // 1024}->{g[2] // 1024} MiB (peak {g[1] // 1024})"
    lengths = " ".join(f"{m[1] - m[0]:.0f}s" for m in r["ended"])
    san = f" SANITIZER {len(r['sanitizer'])}" if r["sanitizer"] else ""
    return (f"#{r['index']:<4} {p['level']:<12} {','.join(p['players']):<36} seed {p['seed']:<5} "
            f"{p['window'][0]}x{p['window'][1]:<5} rc {r['rc']:<3} matches {len(r['ended'])}/{args.matches} "
            f"[{lengths}] throws {r['throws']:<4} game {r['game_time']:.0f}s wall {r['wall']:.1f}s {mem} "
            f"logs {len(r['logs'])}{san}")


def sanitized_build(game):
    """True for a binary built with the address sanitizer (its quarantine of freed blocks grows the
    resident memory by design, so there the leak check at exit stands in for the memory watch)."""
    try:
        out = subprocess.run(["ldd", game], capture_output=True, text=True, timeout=30).stdout
    except (OSError, subprocess.SubprocessError):
        return False
    return "libasan" in out


def seeds_mode(args):
    asan = sanitized_build(args.game)
    work = args.keep or tempfile.mkdtemp(prefix="wimmel_soak_")
    os.makedirs(work, exist_ok=True)
    minutes = args.minutes if args.minutes is not None else (0.0 if args.max_runs > 0 else 10.0)
    deadline = time.monotonic() + minutes * 60.0 if minutes > 0 else None
    began = time.monotonic()
    results = []
    index = 0

    def more():
        return ((args.max_runs <= 0 or index < args.max_runs)
                and (deadline is None or time.monotonic() < deadline))

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = set()
        while True:
            while len(running) < args.jobs and more():
                running.add(pool.submit(run_one, args.game, index, args, work))
                index += 1
            if not running:
                break
            done, running = wait(running, return_when=FIRST_COMPLETED)
            for f in done:
                r = f.result()
                results.append(r)
                if not args.quiet:
                    print(describe(r, args), flush=True)
    results.sort(key=lambda r: r["index"])
    elapsed = time.monotonic() - began

    crashed = [r for r in results if r["rc"] != 0]
    warned = [r for r in results if r["logs"]]
    grew = [r for r in results if r["growth"] and r["growth"][2] - r["growth"][0] > args.growth_mib * 1024]
    never = [r for r in results if r["never"]]
    judged_growth = not asan
    sanitized = [r for r in results if r["sanitizer"]]
    leaking = [r for r in results if r["leaked"] or any("LeakSanitizer" in s for s in r["sanitizer"])]
    played = sum(len(r["matches"]) for r in results)
    ended = sum(len(r["ended"]) for r in results)
    never_count = sum(len(r["never"]) for r in results)
    unfinished = sum(len(r["unfinished"]) for r in results)
    lengths = sorted(m[1] - m[0] for r in results for m in r["ended"])
    print()
    seeds = f"seeds {results[0]['plan']['seed']}..{results[-1]['plan']['seed']}" if results else "no seeds"
    late = sum(1 for r in results for m in r["ended"] if m[1] - m[0] > MATCH_LIMIT_S)
    print(f"soak: {len(results)} processes ({seeds}, {args.jobs} at a time), {played} matches begun, "
          f"{ended} ended" + (f" ({late} of them after {MATCH_LIMIT_S:.0f} s)" if late else "") + ", "
          f"{sum(r['game_time'] for r in results) / 3600:.2f} h of game time, "
          f"{elapsed / 60:.1f} min of wall time ({sum(r['wall'] for r in results) / 60:.1f} min of process time)")
    if lengths:
        print(f"match length (game s): median {lengths[len(lengths) // 2]:.0f}, "
              f"90th percentile {lengths[int(len(lengths) * 0.9)]:.0f}, longest {lengths[-1]:.0f}")
    by_count = {}
    for r in results:
        n = len(r["plan"]["players"])
        b = by_count.setdefault(n, [0, 0])
        b[0] += len(r["matches"])
        b[1] += len(r["ended"])
    if by_count:
        print("ended by number of animals: " +
              ", ".join(f"{n}: {e}/{m}" for n, (m, e) in sorted(by_count.items())))
    peaks = [r["growth"][1] for r in results if r["growth"]]
    if peaks:
        print(f"peak RSS: {max(peaks) // 1024} MiB; largest growth within a process: "
              f"{max((r['growth'][2] - r['growth'][0]) for r in results if r['growth']) / 1024:.1f} MiB")
    print(f"crashes or failures: {len(crashed)}")
    for r in crashed:
        print(f"  rc {r['rc']}: {r['repeat']}  (output: {r['out']})")
    print(f"processes with sanitizer reports: {len(sanitized)}; with leaks: {len(leaking)}"
          + (f" ({sum(r['leaked'] for r in leaking)} bytes)" if leaking else ""))
    for r in sanitized:
        print(f"  {r['sanitizer'][0]}\n    {r['repeat']}  (output: {r['out']})")
    texts = {}
    for r in warned:
        for e in r["logs"]:
            texts.setdefault(f"{e.get('level')}: {e.get('text')}", []).append(r)
    print(f"processes with warnings or errors: {len(warned)}")
    for text, rs in sorted(texts.items()):
        print(f"  {len(rs)}x {text}  (first: {rs[0]['repeat']})")
    print(f"processes whose memory grew by more than {args.growth_mib:g} MiB: {len(grew)}"
          + ("" if judged_growth else " (not counted: the address sanitizer's quarantine grows it)"))
    if judged_growth:
        for r in grew:
            print(f"  {describe(r, args)}\n    {r['repeat']}")
    print(f"matches that never ended (over {MATCH_LIMIT_S:.0f} s of game time): {never_count} of {played}"
          f" in {len(never)} processes" + (f"; {unfinished} more cut short by the quit time" if unfinished else ""))
    if not args.quiet:
        for r in never:
            print(f"  {r['plan']['level']} {','.join(r['plan']['players'])}: {r['repeat']}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"traces and outputs: {work}")
    return ((1 if crashed else 0) + (2 if warned else 0) + (4 if grew and judged_growth else 0) + (8 if never else 0)
            + (16 if sanitized else 0))


def checkpoints(n):
    points, k = [], 1
    while k < n:
        points.append(k)
        k *= 10
    return points + [n]


def restart_script(path, every, count):
    """Clicks on the pause button and then on "Restart" every `every` seconds of game time."""
    with open(path, "w") as f:
        f.write(f"# the pause button, then Restart, every {every:g} s\n")
        for i in range(1, count + 1):
            t = i * every
            for (x, y), at in ((PAUSE_BUTTON, t), (RESTART_BUTTON, t + 0.5)):
                f.write(f"{at:.3f} mouse {x} {y} move\n{at:.3f} mouse {x} {y} down 1\n"
                        f"{at + 0.05:.3f} mouse {x} {y} up 1\n")


def series_mode(args):
    work = args.keep or tempfile.mkdtemp(prefix="wimmel_series_")
    os.makedirs(work, exist_ok=True)
    n = args.series
    p = plan(0, args.seed)
    players = args.players.split(",") if args.players else p["players"]
    level = args.level or p["level"]
    home = make_home(work, "home", level)
    trace = os.path.join(work, "trace.jsonl")
    script = os.path.join(work, "restarts.txt")
    every = args.restart_after
    restart_script(script, every, n + 1)
    quit_after = (n + 1) * every + 60.0
    cmd = [args.game, "--headless", "--scene=game", "--autoplay", "--players=" + ",".join(players),
           f"--seed={p['seed']}", f"--matches={n}", f"--quit-after={quit_after:g}",
           "--window={}x{}".format(*SERIES_WINDOW), f"--input={script}", f"--trace={trace}"]
    out_path = os.path.join(work, "out.txt")
    wanted = checkpoints(n)
    rss_at = {}        # match number -> (game time, RSS KiB)
    peak = 0
    begun = natural = forced = 0
    logs, left = [], None
    pending_sample = None
    ended_this = False
    stalled = False
    started = time.monotonic()
    open(trace, "w").close()
    with open(out_path, "w") as out, open(trace) as tf:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, env=game_env(home))
        buf = ""
        last_progress = time.monotonic()
        while True:
            running = proc.poll() is None
            chunk = tf.read()
            if chunk:
                last_progress = time.monotonic()
                buf += chunk
                *lines, buf = buf.split("\n")
                for e in parse_events(l for l in lines if l.strip()):
                    kind = e.get("event")
                    if kind == "scene":
                        if e.get("name") != "game":
                            left = left or f"scene {e.get('name')} at {e.get('t')} s"
                            continue
                        if begun and not ended_this:
                            forced += 1
                        begun += 1
                        ended_this = False
                        if begun in wanted:
                            pending_sample = begun
                        if begun > n:
                            break
                    elif kind in ("win", "draw"):
                        natural += 1
                        ended_this = True
                    elif kind == "turn" and pending_sample:
                        kib = rss_kib(proc.pid)
                        if kib:
                            rss_at[pending_sample] = (e.get("t", 0.0), kib)
                            if not args.quiet:
                                print(f"match {pending_sample:>5}: game {e.get('t', 0.0):9.0f} s, "
                                      f"wall {time.monotonic() - started:7.1f} s, RSS {kib / 1024:.1f} MiB",
                                      flush=True)
                        pending_sample = None
                    elif kind == "log":
                        logs.append(e)
            kib = rss_kib(proc.pid) if running else None
            if kib:
                peak = max(peak, kib)
            if begun > n or left or not running:
                break
            if time.monotonic() - last_progress > args.stall_seconds:
                stalled = True
                break
            time.sleep(SAMPLE_SECONDS)
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)  # the game quits as if its window was closed
            try:
                proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    wall = time.monotonic() - started
    reports, leaked = sanitizer_findings(out_path)
    played = n if begun > n else (begun if ended_this else max(begun - 1, 0))
    print()
    print(f"series: one process, {','.join(players)} on {level}, seed {p['seed']}, "
          f"{played} matches played of {n} ({natural} ended with a result, {forced} restarted after "
          f"{every:g} s of game time), {wall:.1f} s of wall time")
    for k in wanted:
        if k in rss_at:
            print(f"  RSS at match {k:>5}: {rss_at[k][1] / 1024:7.1f} MiB  (game time {rss_at[k][0]:.0f} s)")
        else:
            print(f"  RSS at match {k:>5}: not reached")
    print(f"  peak RSS: {peak / 1024:.1f} MiB")
    first, last = rss_at.get(1), rss_at.get(max(rss_at) if rss_at else 1)
    growth = (last[1] - first[1]) / 1024 if first and last else 0.0
    asan = sanitized_build(args.game)
    print(f"  growth from match 1 to match {max(rss_at) if rss_at else 0}: {growth:+.1f} MiB"
          + (" (not judged: the address sanitizer's quarantine grows it)" if asan else ""))
    print(f"  exit status {proc.returncode}; sanitizer reports: {len(reports)}"
          + (f" (leaked {leaked} bytes)" if leaked else "") + f"; warnings or errors logged: {len(logs)}")
    for line in reports[:5]:
        print(f"    {line}")
    for e in logs[:5]:
        print(f"    {e.get('level')}: {e.get('text')}")
    short = played < n
    if left:
        print(f"  the run left the match: {left}")
    if stalled:
        print(f"  the trace stopped for {args.stall_seconds:g} s of wall time")
    repeat = f"XDG_DATA_HOME=<folder with wimmelpottz/settings.cfg: level=\"{level}\"> " + " ".join(cmd)
    print(f"  repeat: {repeat}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"  trace and output: {work}")
    rc_bad = proc.returncode not in (0, -signal.SIGTERM)
    return ((1 if rc_bad else 0) + (2 if logs else 0) + (4 if growth > args.growth_mib and not asan else 0)
            + (16 if reports else 0) + (32 if short or left or stalled else 0))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("minutes", nargs="?", type=float, default=None,
                    help="wall-clock minutes to soak (default 10, or no limit with --runs)")
    ap.add_argument("--game", required=True, help="the game binary")
    ap.add_argument("--matches", type=int, default=1, help="matches per game process")
    ap.add_argument("--seed", type=int, default=1, help="first seed")
    ap.add_argument("--runs", "--max-runs", dest="max_runs", type=int, default=0,
                    help="stop after this many processes, seeds FIRST.. (0: time only)")
    ap.add_argument("--jobs", type=int, default=1, help="processes at once")
    ap.add_argument("--keep", help="keep traces and outputs in this folder")
    ap.add_argument("--growth-mib", type=float, default=24.0, help="RSS growth that counts")
    ap.add_argument("--quiet", action="store_true", help="no line per process, only the summary")
    ap.add_argument("--series", type=int, default=0, help="one process playing this many matches in a row")
    ap.add_argument("--restart-after", type=float, default=300.0,
                    help="series: game seconds between the pause-and-restart clicks")
    ap.add_argument("--players", help="series: the line-up (default: that of the first seed)")
    ap.add_argument("--level", choices=LEVELS, help="series: the level (default: that of the first seed)")
    ap.add_argument("--stall-seconds", type=float, default=120.0,
                    help="series: wall seconds without a trace line that count as a stall")
    args = ap.parse_args()
    if args.jobs < 1:
        ap.error("--jobs needs at least 1")
    sys.exit(series_mode(args) if args.series > 0 else seeds_mode(args))


if __name__ == "__main__":
    main()
