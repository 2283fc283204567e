#!/usr/bin/python3
"""The sweep spread over a Dask cluster against the twin's sweep on the same machine, in rows
a second.

    PYTHONPATH=build/src/python taskset -c 0-7 bench/dask_sweep.py [--pictures 400]
        [--workers 8] [--runs 3] [--twin build/src/cli/wavebench-cli]

Writes PICTURES pictures of 128 x 128 (a seeded mix of smooth scenes, blocks and noise) into
a temporary folder and sweeps them over the default nine thresholds three ways, alternating
over the runs: `wavebench-cli sweep --jobs WORKERS` (its sweep.csv, sweep.json and
sweep.png written), wavebench.sweep(jobs=WORKERS) in this process, and
wavebench.sweep(client=...) on a LocalCluster of WORKERS worker processes of one thread
each, started once beforehand (its start is not counted). Prints the medians, and checks
that the cluster's rows are those of the sweep without it.
"""

import argparse
import os
import pathlib
import pickle
import statistics
import subprocess
import tempfile
import time

import numpy as np
import wavebench
from distributed import Client, LocalCluster

ROOT = pathlib.Path(__file__).resolve().parents[1]


def write_pictures(folder, count):
    rng = np.random.default_rng(22)
    y, x = np.mgrid[0:128, 0:128].astype(np.float64)
    for i in range(count):
        kind = i % 3
        if kind == 0:
            a, b = rng.uniform(5, 20, 2)
            picture = np.stack([60 + x + 40 * np.sin(y / a), 120 + 60 * np.cos(x / b),
                                200 - y + 20 * np.sin((x + y) / a)], axis=-1)
        elif kind == 1:
            palette = rng.integers(0, 256, (7, 3))
            picture = palette[(x // 16 + 3 * (y // 16)).astype(int) % 7]
        else:
            picture = rng.integers(0, 256, (128, 128, 3))
        levels = np.clip(np.rint(picture), 0, 255).astype(np.uint8)
        (folder / f"p{i:04d}.ppm").write_bytes(b"P6 128 128 255\n" + levels.tobytes())


def timed(work):
    started = time.perf_counter()
    result = work()
    return time.perf_counter() - started, result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures", type=int, default=400)
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--twin", default=ROOT / "build/src/cli/wavebench-cli")
    options = parser.parse_args()
    # The twin as it runs outside Dask: a LocalCluster sets Dask's worker variables in this
    # process's environment too.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("MALLOC_TRIM_THRESHOLD_", None)
    ways = [("twin", "wavebench-cli sweep"), ("module", "wavebench.sweep()"),
            ("dask", "wavebench.sweep(client=)")]
    times: dict[str, list[float]] = {name: [] for name, _ in ways}
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work) / "pictures"
        folder.mkdir()
        write_pictures(folder, options.pictures)
        cores = sorted(os.sched_getaffinity(0))
        print(f"cores {','.join(map(str, cores))} ({len(cores)}) usable, load average "
              f"{os.getloadavg()[0]:.1f}; {options.pictures} pictures x 9 thresholds, "
              f"{options.workers} workers")
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
        for run in range(options.runs):
            out = pathlib.Path(work) / f"out{run}"
            seconds, _ = timed(lambda: subprocess.run(
                [options.twin, "sweep", folder, "--jobs", str(options.workers), "--out", out],
                env=env, check=True, capture_output=True))
            times["twin"].append(seconds)
            seconds, alone = timed(lambda: wavebench.sweep(folder, jobs=options.workers))
            times["module"].append(seconds)
            seconds, spread = timed(lambda: wavebench.sweep(folder, client=client))
            times["dask"].append(seconds)
            assert [pickle.dumps(c) for r in spread for c in r.items()] == \
                [pickle.dumps(c) for r in alone for c in r.items()]
        client.close()
        cluster.close()
    rows = len(alone)
    for name, label in ways:
        median = statistics.median(times[name])
        print(f"  {label:26} {median:7.3f} s  {rows / median:8.0f} rows/s")
    print("  every run (s):", {k: [round(t, 3) for t in v] for k, v in times.items()})
    twin = statistics.median(times["twin"])
    print(f"  the module's throughput: {twin / statistics.median(times['module']):.2f} x the twin's")
    print(f"  Dask's throughput: {twin / statistics.median(times['dask']):.2f} x the twin's")


if __name__ == "__main__":
    main()
