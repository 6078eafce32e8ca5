"""Boards for the solver's benchmark scripts, drawn from a seed, and kelvaro-solve run on them.

A random board has every edge of every tile drawn at random, so most have no perfect
arrangement; a dealt board is made matched (each touching pair of edges one color) and then
every tile is turned at random, as a game deals it.
"""
import os
import random
import subprocess
import sys
import tempfile
import time


def random_board(n, colors, seed):
    rng = random.Random(seed)
    return [[rng.randrange(colors) for _ in range(4)] for _ in range(n * n)]


def dealt_board(n, colors, seed):
    rng = random.Random(seed)
    across = [[rng.randrange(colors) for _ in range(n + 1)] for _ in range(n)]  # across[r][c]: left edge of (c, r)
    down = [[rng.randrange(colors) for _ in range(n)] for _ in range(n + 1)]    # down[r][c]: top edge of (c, r)
    tiles = []
    for r in range(n):
        for c in range(n):
            tile = [down[r][c], down[r + 1][c], across[r][c], across[r][c + 1]]
            for _ in range(rng.randrange(4)):
                tile = [tile[2], tile[3], tile[1], tile[0]]
            tiles.append(tile)
    return tiles


def board_text(n, colors, tiles):
    return f"{n} {colors}\n" + "".join(f"{t[0]} {t[1]} {t[2]} {t[3]}\n" for t in tiles)


class Run:
    """One whole-process run of the tool: its answer's first line, wall and CPU seconds, peak memory."""

    def __init__(self, summary, wall, cpu, peak_kib):
        self.summary, self.wall, self.cpu, self.peak_kib = summary, wall, cpu, peak_kib
        words = summary.split()
        self.mismatches = int(words[1])
        self.proven = "unproven" not in words
        self.lower_bound = int(words[words.index("least") + 1]) if "least" in words else self.mismatches


def write_board(path, kind, n, colors, seed):
    """Writes a board's file from a child process, so that this script's own memory stays small:
    a child's peak memory as the system reports it starts from its parent's."""
    subprocess.run([sys.executable, __file__, path, kind, str(n), str(colors), str(seed)], check=True)


def run_tool(tool, board, *options):
    """Runs the tool as a whole process on a board's file, its answer read back."""
    with tempfile.TemporaryFile("w+") as answer, tempfile.TemporaryFile("w+") as errors:
        start = time.perf_counter()
        child = subprocess.Popen([tool, *options, board], stdout=answer, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            errors.seek(0)
            raise RuntimeError(f"{tool} exited with {child.returncode}: {errors.read()}")
        answer.seek(0)
        summary = answer.readline().strip()
    return Run(summary, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss)


def peak_floor_kib():
    """The peak memory reported for a program that takes none: the part of every figure that
    is this script's, carried into its children."""
    child = subprocess.Popen(["/bin/true"])
    return os.wait4(child.pid, 0)[2].ru_maxrss


def load():
    return "load %.1f %.1f %.1f" % os.getloadavg()


if __name__ == "__main__":  # path kind n colors seed: one board's file
    path, kind, n, colors, seed = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
    tiles = (random_board if kind == "random" else dealt_board)(n, colors, seed)
    with open(path, "w") as f:
        f.write(board_text(n, colors, tiles))
