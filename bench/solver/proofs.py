#!/usr/bin/python3
"""kelvaro-solve on sets of boards drawn from seeds: how many it proves, its whole-process time
and peak memory per set, and with --versus an A/B against another build of the tool.

Each board is solved without a time limit, as a whole process (start, reading the board,
solving, writing the answer). With --versus the other tool solves the same board right after,
so both see the same load, and the rows give the ratio of their CPU times (this tool / the
other: below 1 is faster), the median and the worst over the set. The load average is printed
with every set.

usage: proofs.py KELVARO_SOLVE [--versus OTHER_KELVARO_SOLVE] [--sets NAME ...] [--boards N]
"""
import argparse
import os
import statistics
import sys
import tempfile

from boards import load, peak_floor_kib, run_tool, write_board

# name: (kind, side, colors, boards)
SETS = {
    "12x12c2": ("random", 12, 2, 10), "12x12c3": ("random", 12, 3, 10), "12x12c4": ("random", 12, 4, 10),
    "14x14c8": ("random", 14, 8, 10), "16x16c2": ("random", 16, 2, 10), "16x16c3": ("random", 16, 3, 10),
    "20x20c4": ("random", 20, 4, 10), "24x24c4": ("random", 24, 4, 10), "32x32c2": ("random", 32, 2, 10),
    "dealt200c2": ("dealt", 200, 2, 5), "dealt2000c2": ("dealt", 2000, 2, 2), "dealt2000c4": ("dealt", 2000, 4, 2),
}


def describe(runs):
    walls = [r.wall for r in runs]
    return (f"proven {sum(r.proven for r in runs)}/{len(runs)}, elapsed median {statistics.median(walls):.3f} s "
            f"worst {max(walls):.3f} s, CPU median {statistics.median(r.cpu for r in runs):.3f} s, "
            f"peak {max(r.peak_kib for r in runs) / 1024:.1f} MiB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--versus", help="another kelvaro-solve to compare with, board by board")
    parser.add_argument("--sets", nargs="+", default=list(SETS), choices=list(SETS))
    parser.add_argument("--boards", type=int, help="boards per set instead of the set's own count")
    parser.add_argument("--verbose", action="store_true", help="a line per board")
    args = parser.parse_args()
    print(f"peak memory includes {peak_floor_kib() / 1024:.1f} MiB of this script's")
    worse = 0
    with tempfile.TemporaryDirectory() as folder:
        board = os.path.join(folder, "board.txt")
        for name in args.sets:
            kind, n, colors, count = SETS[name]
            ours, theirs = [], []
            for seed in range(1, (args.boards or count) + 1):
                write_board(board, kind, n, colors, seed)
                ours.append(run_tool(args.tool, board))
                if args.versus:
                    theirs.append(run_tool(args.versus, board))
                    # Proven by both: the same minimum, or one of the two is wrong.
                    if ours[-1].proven and theirs[-1].proven and ours[-1].mismatches != theirs[-1].mismatches:
                        print(f"  {name} seed {seed}: minima differ, {ours[-1].summary} / {theirs[-1].summary}")
                        worse += 1
                if args.verbose:
                    print(f"  {name} seed {seed}: {ours[-1].wall:.3f} s {ours[-1].peak_kib / 1024:.1f} MiB "
                          f"{ours[-1].summary}" + (f" | {theirs[-1].wall:.3f} s {theirs[-1].summary}" if theirs else ""),
                          flush=True)
            print(f"{name:>12}: {describe(ours)}  ({load()})", flush=True)
            if theirs:
                ratios = [a.cpu / b.cpu for a, b in zip(ours, theirs)]
                print(f"{'versus':>12}: {describe(theirs)}; CPU ratio median {statistics.median(ratios):.2f} "
                      f"worst {max(ratios):.2f}", flush=True)
    return 1 if worse else 0


if __name__ == "__main__":
    sys.exit(main())
