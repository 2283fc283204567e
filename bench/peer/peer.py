#!/usr/bin/python3
"""The workbench's full cycle done with numpy and PyWavelets, timed in-process.

A peer for comparison only: the same colour conversions and the same amount of work, a
Haar decomposition and hard thresholds in place of the workbench's own block transform,
so its results are close to ours but not the same bits.

    peer.py [--runs N] PICTURE1.npy ...

Each .npy holds a source pane as 0x00BBGGRR int32 words (wavebench-cli PICTURE load
--out DIR writes DIR/Picture1.npy), so the peer sees exactly the pixels we do. Prints one
line per picture with the median time of one cycle in microseconds.
"""

import argparse
import statistics
import sys
import time

import numpy as np
import pywt

# Cr, Y, Cb: the window's default level counts and thresholds.
LEVELS = (4, 5, 4)
THRESHOLDS = (10, 5, 10)
LOW, HIGH = 16, 234


def analyse(words):
    r = np.clip(words & 0xFF, LOW, HIGH)
    g = np.clip((words >> 8) & 0xFF, LOW, HIGH)
    b = np.clip((words >> 16) & 0xFF, LOW, HIGH)
    # Integer coefficients over 256, terms added left to right; np.rint ties to even.
    cr = np.rint(131 / 256 * r - 110 / 256 * g - 21 / 256 * b + 128)
    y = np.rint(150 / 256 * g + 77 / 256 * r + 29 / 256 * b)
    cb = np.rint(-44 / 256 * r - 87 / 256 * g + 131 / 256 * b + 128)
    return cr, y, cb


def code_channel(samples, levels, threshold):
    coefficients = pywt.wavedec2(samples, "haar", level=levels)
    kept = [coefficients[0]] + [
        tuple(pywt.threshold(detail, threshold, mode="hard") for detail in details)
        for details in coefficients[1:]
    ]
    return np.clip(pywt.waverec2(kept, "haar"), LOW, HIGH)


def synthesise(cr, y, cb):
    y = np.rint(y)
    cr = np.rint(cr) - 128
    cb = np.rint(cb) - 128
    r = np.clip(np.rint(y + 1.371 * cr), LOW, HIGH).astype(np.int32)
    g = np.clip(np.rint(y - 0.698 * cr - 0.336 * cb), LOW, HIGH).astype(np.int32)
    b = np.clip(np.rint(y + 1.732 * cb), LOW, HIGH).astype(np.int32)
    return g * 256 + r + b * 65536


def cycle(words):
    channels = analyse(words)
    rebuilt = [code_channel(c, n, t) for c, n, t in zip(channels, LEVELS, THRESHOLDS)]
    return synthesise(*rebuilt)


def median_microseconds(words, runs):
    for _ in range(max(runs // 10, 5)):  # warm caches and numpy's dispatch
        cycle(words)
    times = []
    for _ in range(runs):
        start = time.perf_counter_ns()
        cycle(words)
        times.append(time.perf_counter_ns() - start)
    return statistics.median(times) / 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("pictures", nargs="+")
    args = parser.parse_args()
    for path in args.pictures:
        words = np.load(path).astype(np.int32)
        if words.shape != (128, 128):
            sys.exit(f"peer.py: {path}: expected a 128 x 128 pane, got {words.shape}")
        print(f"peer {path} median_us={median_microseconds(words, args.runs):.1f}")


if __name__ == "__main__":
    main()
