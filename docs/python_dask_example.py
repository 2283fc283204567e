#!/usr/bin/python3
"""A threshold sweep spread over a Dask cluster, written to a CSV file byte for byte as
wavebench-cli writes its sweep.csv.

On one machine, worker processes of a LocalCluster (one per core unless --workers):

    PYTHONPATH=build/src/python /usr/bin/python3 docs/python_dask_example.py samples

Across machines: start a scheduler on one, a worker on every machine that is to work (each
with wavebench importable, e.g. `pip install --no-build-isolation .` or `cmake --install`,
and the pictures under the same names, e.g. on a shared folder), then point the sweep at
the scheduler:

    dask scheduler                                   # on HOST; listens on port 8786
    dask worker tcp://HOST:8786 --nthreads 8         # on each machine (a thread a core)
    python3 docs/python_dask_example.py --scheduler tcp://HOST:8786 /shared/pictures

Each task runs the whole grid on a few pictures (one when its rows are many), by the engine
of wavebench.sweep_picture with Python's lock released, so a worker's threads run side by
side; the rows come back in the order wavebench.sweep() gives without a cluster, bit for
bit.
"""

import argparse
import csv
import math
import os

import wavebench
from distributed import Client, LocalCluster


def number(value):
    # As the twin writes a number: the shortest text that reads back the same, without
    # Python's ".0" on a whole one; inf, -inf and nan.
    if isinstance(value, int) or math.isinf(value) or math.isnan(value):
        return str(value)
    text = repr(value)
    return text[:-2] if text.endswith(".0") else text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pictures", nargs="+", help="picture files or folders")
    parser.add_argument("--scheduler", help="a running scheduler, e.g. tcp://HOST:8786 "
                        "(default: a LocalCluster on this machine)")
    parser.add_argument("--workers", type=int, default=os.cpu_count(),
                        help="the LocalCluster's worker processes")
    parser.add_argument("--thresholds", default="0,1,2,4,8,16,32,64,128")
    parser.add_argument("--out", default="sweep-dask.csv")
    options = parser.parse_args()

    if options.scheduler:
        client = Client(options.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1,
                               processes=True, dashboard_address=None)
        client = Client(cluster)
    try:
        rows = wavebench.sweep(options.pictures, thresholds=options.thresholds, client=client)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    with open(options.out, "w", newline="", encoding="utf-8", errors="surrogateescape") as file:
        writer = csv.writer(file, lineterminator="\r\n")
        if rows:
            writer.writerow(rows[0])
        for row in rows:
            writer.writerow(value if isinstance(value, str) else number(value)
                            for value in row.values())
    print(f"{len(rows)} rows written to {options.out}")


if __name__ == "__main__":
    main()
