#!/usr/bin/python3
"""kelvaro-solve against z3's optimiser on the same random boards, in the same run.

Every edge of every tile is drawn at random, from seeds this script draws itself (printed, and
given back with --seed to repeat a board). z3 is given two minutes a board (--z3-seconds);
a board it does not finish shows "none" for its minimum. z3 gets a MaxSAT encoding: one Boolean per tile and
quarter turn, exactly one per tile, and one soft clause per touching pair, "the two edges show
the same color". Its time is that of its check() alone, after the encoding is built; the
tool's is its whole process (start, reading the board, solving, writing the answer), with the
solve alone beside it as the tool reports it. Prints one line per board and a summary; exits
with 1 only when the two minima differ on a board the tool calls proven.

usage: versus_z3.py KELVARO_SOLVE [--boards N] [--seed SEED ...] [--sizes SIDExCOLORS ...] [--z3-seconds S]
"""
import argparse
import random
import subprocess
import sys
import tempfile
import time

import z3

from boards import random_board

SIZES = [(12, 2), (12, 3), (12, 4), (16, 2), (20, 4), (24, 4), (32, 2)]  # (side, colors)


def turned(tile, quarters):
    """A tile's (top, bottom, left, right) after quarter turns clockwise."""
    for _ in range(quarters):
        tile = [tile[2], tile[3], tile[1], tile[0]]
    return tile


def pairs(n):
    """Touching pairs (a, side of a, b, side of b) with sides 0 top, 1 bottom, 2 left, 3 right."""
    for r in range(n):
        for c in range(n):
            i = r * n + c
            if c + 1 < n:
                yield i, 3, i + 1, 2
            if r + 1 < n:
                yield i, 1, i + n, 0


def mismatches(n, tiles, turns):
    return sum(turned(tiles[a], turns[a])[sa] != turned(tiles[b], turns[b])[sb] for a, sa, b, sb in pairs(n))


def solve_with_z3(n, tiles, limit):
    """The minimum z3 proves and the seconds of its check, or None for the minimum when it
    does not finish within `limit` seconds."""
    opt = z3.Optimize()
    opt.set(timeout=int(1000 * limit))
    x = [[z3.Bool(f"t{i}q{q}") for q in range(4)] for i in range(n * n)]
    for i in range(n * n):
        opt.add(z3.PbEq([(v, 1) for v in x[i]], 1))

    def shows(i, side, color):
        return z3.Or([x[i][q] for q in range(4) if turned(tiles[i], q)[side] == color] + [z3.BoolVal(False)])

    colors = range(max(max(tile) for tile in tiles) + 1)
    for a, sa, b, sb in pairs(n):
        opt.add_soft(z3.Or([z3.And(shows(a, sa, color), shows(b, sb, color)) for color in colors]))
    start = time.perf_counter()
    answer = opt.check()
    seconds = time.perf_counter() - start
    if answer == z3.unknown:
        return None, seconds
    if answer != z3.sat:
        raise RuntimeError("z3 found no model")
    model = opt.model()
    turns = [next(q for q in range(4) if z3.is_true(model.eval(x[i][q]))) for i in range(n * n)]
    return mismatches(n, tiles, turns), seconds


def solve_with_tool(tool, n, colors, tiles):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
        f.write(f"{n} {colors}\n" + "".join(" ".join(map(str, t)) + "\n" for t in tiles))
        f.flush()
        start = time.perf_counter()
        run = subprocess.run([tool, "--time", f.name], capture_output=True, text=True, check=True)
        seconds = time.perf_counter() - start
    lines = run.stdout.splitlines()
    words = lines[0].split()
    turns = [int(v) for line in lines[1:] for v in line.split()]
    claimed = int(words[1])
    if mismatches(n, tiles, turns) != claimed:
        raise RuntimeError(f"kelvaro-solve claims {claimed} mismatches, its turns give another count")
    solve_us = int(run.stderr.splitlines()[-1].split()[0])
    return claimed, "unproven" not in words, seconds, solve_us / 1e6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--boards", type=int, default=5, help="boards per size")
    parser.add_argument("--seed", type=int, action="append", help="repeat these seeds instead of drawing new ones")
    parser.add_argument("--z3-seconds", type=float, default=120, help="time allowed to z3 per board")
    parser.add_argument("--sizes", nargs="+", help="only these sizes, as SIDExCOLORS (20x4)")
    args = parser.parse_args()
    sizes = [tuple(map(int, s.split("x"))) for s in args.sizes] if args.sizes else SIZES
    print(f"z3 is given {args.z3_seconds:g} s a board; kelvaro-solve runs without a time limit")
    draw = random.SystemRandom()
    print(f"{'side':>4} {'col':>3} {'seed':>10} {'tool min':>8} {'z3 min':>6} {'tool ms':>8} {'(solve)':>8} "
          f"{'z3 ms':>8} {'z3/tool':>7}  proven")
    failures = wrong = unfinished = 0
    ratios = []
    for n, colors in sizes:
        seeds = args.seed or [draw.randrange(1 << 31) for _ in range(args.boards)]
        for seed in seeds:
            tiles = random_board(n, colors, seed)
            ours, proven, seconds, solve = solve_with_tool(args.tool, n, colors, tiles)
            theirs, z3_seconds = solve_with_z3(n, tiles, args.z3_seconds)
            ratio = z3_seconds / seconds
            ratios.append(ratio)
            # A board z3 did not finish cannot show the minima equal; the tool's proof stands alone.
            good = proven and theirs is not None and ours == theirs and seconds < z3_seconds
            failures += not good
            wrong += proven and theirs is not None and ours != theirs
            unfinished += theirs is None
            shown = theirs if theirs is not None else "none"  # z3 ran out of time
            print(f"{n:>4} {colors:>3} {seed:>10} {ours:>8} {shown:>6} {1000 * seconds:>8.1f} {1000 * solve:>8.1f} "
                  f"{1000 * z3_seconds:>8.1f} {ratio:>7.1f}  {'yes' if proven else 'NO'}"
                  f"{'' if good or (proven and theirs is None) else '  <-'}",
                  flush=True)
    print(f"{len(ratios)} boards: {len(ratios) - failures} proven, equal to z3 and faster than its check alone; "
          f"z3/tool from {min(ratios):.1f} to {max(ratios):.1f}" +
          (f"; z3 did not finish {unfinished} in {args.z3_seconds:g} s (its ratio there a lower bound)"
           if unfinished else ""))
    return 0 if wrong == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
