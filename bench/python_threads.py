#!/usr/bin/python3
"""Workbenches in threads: one thread running every cycle against THREADS threads with a
workbench each, the same cycles split among them.

    PYTHONPATH=build/src/python bench/python_threads.py [--threads 8] [--cycles 40]
                                                        [--runs 5] [PICTURE]

A cycle is one `run()` of load split ycbcr transform restore on a picture decoded once
(its report computes the figures, the SSIM included) and one `figures()`; every call
runs with Python's lock released, so the threads can run side by side. Prints the median
wall time of each way over the runs, the speed-up, and the processor load before the
runs, so the number of free cores can be judged (os.getloadavg over a minute).
"""

import argparse
import os
import pathlib
import statistics
import threading
import time

import wavebench

ROOT = pathlib.Path(__file__).resolve().parents[1]


def cycles(bench, count, picture):
    for _ in range(count):
        bench.run(picture=picture)
        bench.figures()


def timed(work):
    """Wall time, and the processor time of the whole process over it."""
    wall, processor = time.perf_counter(), time.process_time()
    work()
    return time.perf_counter() - wall, time.process_time() - processor


def one_thread(threads, count, picture):
    bench = wavebench.Workbench()
    return timed(lambda: cycles(bench, threads * count, picture))


def many_threads(threads, count, picture):
    benches = [wavebench.Workbench() for _ in range(threads)]
    workers = [threading.Thread(target=cycles, args=(bench, count, picture)) for bench in benches]

    def run():
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()

    return timed(run)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--cycles", type=int, default=40, help="cycles per thread")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("picture", nargs="?", default=ROOT / "samples/colours.jpg")
    options = parser.parse_args()
    # A picture array: the decoder's work stays out of the cycle, as in a course's loop.
    loader = wavebench.Workbench()
    loader.load(options.picture)
    picture = loader.shown["Picture1"]

    cores = len(os.sched_getaffinity(0))
    print(f"{cores} cores usable, load average {os.getloadavg()[0]:.1f} over the last minute")
    one, many = [], []
    for _ in range(options.runs):  # alternating, so a busy spell hits both
        one.append(one_thread(options.threads, options.cycles, picture))
        many.append(many_threads(options.threads, options.cycles, picture))
    total = options.threads * options.cycles
    t1 = statistics.median(wall for wall, _ in one)
    tn = statistics.median(wall for wall, _ in many)
    # Processor time over wall time: the cores the threads had on average. Below the
    # thread count on a machine that is busy elsewhere, whatever the lock does.
    busy = statistics.median(processor / wall for wall, processor in many)
    print(f"{total} cycles, median of {options.runs} runs:")
    print(f"  1 thread:               {t1:.3f} s ({1e3 * t1 / total:.2f} ms a cycle)")
    print(f"  {options.threads} threads, {options.threads} workbenches: {tn:.3f} s "
          f"({busy:.1f} cores busy on average)")
    print(f"  speed-up: {t1 / tn:.2f} x")


if __name__ == "__main__":
    main()
