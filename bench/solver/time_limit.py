#!/usr/bin/python3
"""kelvaro-solve with a time limit on large random boards: elapsed and CPU time, peak memory.

Every board has every edge drawn at random from four colors (seed printed); the tool runs as a
whole process (start, reading the board, solving, writing the answer) with --time-limit, and
its elapsed time is checked against the limit plus 10 % plus 50 ms. The load average is
printed beside each row, since elapsed time on a loaded machine includes waiting for a core.
Exits with 1 when some run took longer than that.

usage: time_limit.py KELVARO_SOLVE [--limit SECONDS] [--sides N ...] [--runs R]
"""
import argparse
import sys

import os
import tempfile

from boards import load, peak_floor_kib, run_tool, write_board


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--limit", type=float, default=1.0)
    parser.add_argument("--sides", type=int, nargs="+", default=[300, 600, 1000, 2000])
    parser.add_argument("--runs", type=int, default=3, help="runs per side, each on its own board")
    parser.add_argument("--colors", type=int, default=4)
    args = parser.parse_args()
    most = args.limit * 1.1 + 0.05
    print(f"--time-limit {args.limit:g}: target elapsed <= {most:.3f} s; peak memory includes "
          f"{peak_floor_kib() / 1024:.1f} MiB of this script's")
    print(f"{'side':>5} {'seed':>5} {'elapsed s':>9} {'CPU s':>6} {'peak MiB':>8}  answer")
    over = 0
    with tempfile.TemporaryDirectory() as folder:
        board = os.path.join(folder, "board.txt")
        for n in args.sides:
            for seed in range(1, args.runs + 1):
                write_board(board, "random", n, args.colors, seed)
                run = run_tool(args.tool, board, "--time-limit", f"{args.limit:g}")
                over += run.wall > most
                print(f"{n:>5} {seed:>5} {run.wall:>9.3f} {run.cpu:>6.3f} {run.peak_kib / 1024:>8.1f}  {run.summary}"
                      f"{'  <- over' if run.wall > most else ''}  ({load()})", flush=True)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
