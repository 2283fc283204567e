#!/usr/bin/python3
"""Times the full cycle called from Python through the wavebench module against the
numpy + PyWavelets peer (peer/peer.py), in one process, alternating them over rounds.

    PYTHONPATH=build/src/python bench/python_vs_peer.py [--rounds N] [--runs N] [PICTURE ...]

Without pictures it makes the peer comparison's three (make_pictures.py). Each picture is
decoded once; then both sides time the cycle on the pixels of the source pane, as
run_peer_comparison.sh does:
  run      wb.run("load split ycbcr transform restore"): one call, which also writes the
           twin's report lines (the zeroed shares and the PSNR)
  calls    wb.run("load"), wb.split(), wb.ycbcr(), wb.transform(), wb.restore() and
           wb.panes["PictureF"]: five calls and the rebuilt picture as an array, the same
           work as the peer's cycle, which returns its rebuilt picture
  peer     peer.cycle(words) on the source pane's words
Prints the median microseconds of one cycle per picture and over all, and the ratios.
"""

import argparse
import importlib.util
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

import wavebench

HERE = pathlib.Path(__file__).resolve().parent


def load_peer():
    spec = importlib.util.spec_from_file_location("peer", HERE / "peer" / "peer.py")
    peer = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(peer)
    return peer


def median_us(cycle, runs):
    for _ in range(max(runs // 10, 5)):  # warm caches and dispatch
        cycle()
    times = []
    for _ in range(runs):
        start = time.perf_counter_ns()
        cycle()
        times.append(time.perf_counter_ns() - start)
    return statistics.median(times) / 1000.0


def sides(picture, peer):
    wb = wavebench.Workbench()
    wb.load(picture)
    words = wb.panes["Picture1"]

    def run():
        wb.run("load split ycbcr transform restore")

    def calls():
        wb.run("load")
        wb.split()
        wb.ycbcr()
        wb.transform()
        wb.restore()
        return wb.panes["PictureF"]

    return {"run": run, "calls": calls, "peer": lambda: peer.cycle(words)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("pictures", nargs="*")
    args = parser.parse_args()

    peer = load_peer()
    with tempfile.TemporaryDirectory() as work:
        pictures = args.pictures or subprocess.run(
            [sys.executable, HERE / "make_pictures.py", work], check=True, capture_output=True,
            text=True).stdout.split()
        cycles = {picture: sides(picture, peer) for picture in pictures}
        results = {(picture, side): [] for picture in pictures for side in ("run", "calls", "peer")}
        for round_number in range(args.rounds):
            # Alternate which side goes first, so neither always meets a warmer machine.
            order = ["run", "calls", "peer"] if round_number % 2 == 0 else ["peer", "calls", "run"]
            for picture in pictures:
                for side in order:
                    results[picture, side].append(median_us(cycles[picture][side], args.runs))
            print(f"round {round_number + 1} of {args.rounds} done", file=sys.stderr)

    print(f"{'picture':<28} {'run us':>9} {'calls us':>9} {'peer us':>9} {'run/peer':>9} "
          f"{'calls/peer':>10}")
    every = {"run": [], "calls": [], "peer": []}
    for picture in pictures + [None]:
        if picture is None:
            medians = {side: statistics.median(times) for side, times in every.items()}
            name = "all pictures"
        else:
            for side in every:
                every[side] += results[picture, side]
            medians = {side: statistics.median(results[picture, side]) for side in every}
            name = pathlib.Path(picture).name
        print(f"{name:<28} {medians['run']:>9.1f} {medians['calls']:>9.1f} {medians['peer']:>9.1f} "
              f"{medians['run'] / medians['peer']:>9.3f} {medians['calls'] / medians['peer']:>10.3f}")


if __name__ == "__main__":
    main()
