#!/usr/bin/python3
"""The sweep spread over a Dask cluster against the twin's sweep on the same machine, in rows
a second.

    PYTHONPATH=build/src/python taskset -c 0-7 bench/dask_sweep.py [--pictures 400]
        [--workers 8] [--runs 5] [--twin build/src/cli/wavebench-cli]

Writes PICTURES pictures of 128 x 128 (a seeded mix of smooth scenes, blocks and noise) into
a temporary folder and sweeps them over the default nine thresholds three ways, in every
run, each run starting with another of them: `wavebench-cli sweep --jobs WORKERS`,
wavebench.sweep(jobs=WORKERS) in this process, and wavebench.sweep(client=...) on a
LocalCluster of WORKERS worker processes of one thread each. All three get the same cores
(those this process may use) and are timed from the call to the rows in hand:

- the twin from the moment its journal appears (its pictures listed, the process started)
  to its last growth (the last picture's rows written), watched every half millisecond; its
  start-up before and sweep.csv, sweep.png and sweep.json after are its own outputs, which
  Python's sweeps do not write, and are shown apart as its whole run;
- the module's and Dask's sweeps as the call, the rows then Python's dicts; the cluster,
  its workers' start and their import of wavebench come before, with one untimed sweep of
  each way to warm them (as a lab's cluster runs many sweeps).

Prints each way's median with the range of the runs, and checks that the cluster's rows are
those of the sweep without it, bit for bit.
"""

import argparse
import importlib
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


def run_twin(twin, folder, out, workers, env):
    """The twin's whole run and its sweep (journal made to journal last grown), in seconds."""
    journal = out / "sweep.journal"
    started = time.perf_counter()
    process = subprocess.Popen([twin, "sweep", folder, "--jobs", str(workers), "--out", out],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    appeared = grown = 0.0
    size = -1
    while process.poll() is None:
        try:
            now_size = journal.stat().st_size
        except FileNotFoundError:
            now_size = -1
        now = time.perf_counter()
        if now_size >= 0 and appeared == 0.0:
            appeared = now
        if now_size != size:
            size, grown = now_size, now
        time.sleep(0.0005)
    whole = time.perf_counter() - started
    _, errors = process.communicate()
    if process.returncode != 0 or appeared == 0.0:
        raise RuntimeError(errors.decode())
    if journal.stat().st_size != size:  # grown after the last look
        grown = time.perf_counter()
    return whole, grown - appeared


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures", type=int, default=400)
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--twin", default=ROOT / "build/src/cli/wavebench-cli")
    options = parser.parse_args()
    # The twin as it runs outside Dask: a LocalCluster sets Dask's worker variables in this
    # process's environment too.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("MALLOC_TRIM_THRESHOLD_", None)
    ways = [("twin", "wavebench-cli sweep"), ("module", "wavebench.sweep()"),
            ("dask", "wavebench.sweep(client=)")]
    times: dict[str, list[float]] = {name: [] for name, _ in ways}
    whole_twin = []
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
        client.run(importlib.import_module, "wavebench")
        rows: dict[str, list] = {}

        def sweep_twin(run):
            return run_twin(options.twin, folder, pathlib.Path(work) / f"out{run}",
                            options.workers, env)

        def sweep_python(name, **keywords):
            seconds, rows[name] = timed(lambda: wavebench.sweep(folder, **keywords))
            return seconds

        sweep_twin("warm")
        sweep_python("module", jobs=options.workers)
        sweep_python("dask", client=client)
        for run in range(options.runs):
            # Each run starts with another way, so that none is always first after a pause.
            for name, _ in ways[run % 3:] + ways[:run % 3]:
                if name == "twin":
                    whole, sweep = sweep_twin(run)
                    whole_twin.append(whole)
                    times["twin"].append(sweep)
                elif name == "module":
                    times["module"].append(sweep_python("module", jobs=options.workers))
                else:
                    times["dask"].append(sweep_python("dask", client=client))
            assert [pickle.dumps(c) for r in rows["dask"] for c in r.items()] == \
                [pickle.dumps(c) for r in rows["module"] for c in r.items()]
        client.close()
        cluster.close()
    count = len(rows["module"])

    def line(label, seconds):
        median = statistics.median(seconds)
        print(f"  {label:26} {median:7.3f} s  {count / median:8.0f} rows/s  "
              f"(runs {min(seconds):.3f}..{max(seconds):.3f} s)")

    for name, label in ways:
        line(label, times[name])
    line("the twin's whole run", whole_twin)
    print("  every run (s):", {k: [round(t, 3) for t in v] for k, v in times.items()})
    twin = statistics.median(times["twin"])
    print(f"  the module's throughput: {twin / statistics.median(times['module']):.2f} x the twin's")
    print(f"  Dask's throughput: {twin / statistics.median(times['dask']):.2f} x the twin's")


if __name__ == "__main__":
    main()
