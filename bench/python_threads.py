#!/usr/bin/python3
"""Workbenches in threads: one thread doing all the work against THREADS threads with a
workbench each, the same work split among them, for each way of driving a cycle.

    PYTHONPATH=build/src/python taskset -c 0-7 bench/python_threads.py [--threads 8]
        [--cycles 200] [--runs 5] [--ways steps,cycle,...] [--processes] [PICTURE]

The ways (a cycle each; the picture is an array decoded once, so the decoder's work stays
out, as in a course's loop):

  steps           load_array(picture), split(), ycbcr(), transform(), restore(): calls
                  of a few microseconds each
  cycle           run(picture=picture, report=False): the whole cycle in one call
  cycle-shown     run(report=False): the same on the picture shown last, no array read
  report          run(picture=picture): the same with wavebench-cli's report, whose
                  figures (PSNR, SSIM, the threshold's shares) cost most of it
  figures         run(picture=picture, report=False) and figures(), every figure
  splits-N        run(["split"] * N, report=False): N splits in one call with Python's
                  lock released, for the work a call needs before releasing the lock pays

Prints, for each way, the median wall time of a cycle on one thread and the speed-up of
THREADS threads over it (median of the runs, which alternate so that a busy spell hits
both), with the cores the threads had on average (processor time over wall time), and with
--processes the speed-up of THREADS processes doing the same work: what the cores allow
at the moment, with no lock between the workers. Pin it with taskset and quote the cores:
other work on the machine takes cores from the threads.
"""

import argparse
import multiprocessing
import os
import pathlib
import statistics
import threading
import time

import wavebench

ROOT = pathlib.Path(__file__).resolve().parents[1]
SPLIT_COUNTS = [1, 2, 4, 8, 16, 32]


def steps(bench, picture):
    bench.load_array(picture)
    bench.split()
    bench.ycbcr()
    bench.transform()
    bench.restore()


def cycle(bench, picture):
    bench.run(picture=picture, report=False)


def cycle_shown(bench, picture):
    bench.run(report=False)


def report(bench, picture):
    bench.run(picture=picture)


def figures(bench, picture):
    bench.run(picture=picture, report=False)
    bench.figures()


def splits(count):
    texts = ["split"] * count
    return lambda bench, picture: bench.run(texts, report=False)


WAYS = {"steps": steps, "cycle": cycle, "cycle-shown": cycle_shown, "report": report, "figures": figures,
        **{f"splits-{n}": splits(n) for n in SPLIT_COUNTS}}


def repeat(way, bench, count, picture):
    for _ in range(count):
        way(bench, picture)


def timed(work):
    """Wall time, and the processor time of the whole process over it."""
    wall, processor = time.perf_counter(), time.process_time()
    work()
    return time.perf_counter() - wall, time.process_time() - processor


def one_thread(way, threads, count, picture):
    bench = wavebench.Workbench()
    bench.load_array(picture)  # a picture shown, for the ways without load
    return timed(lambda: repeat(way, bench, threads * count, picture))


def many_threads(way, threads, count, picture):
    """Timed from when every thread has started, as the processes are: starting a thread
    waits for Python's lock, which the threads started first keep busy."""
    benches = [wavebench.Workbench() for _ in range(threads)]
    for bench in benches:
        bench.load_array(picture)
    started = []
    barrier = threading.Barrier(
        threads, action=lambda: started.append((time.perf_counter(), time.process_time())))

    def work(bench):
        barrier.wait()
        repeat(way, bench, count, picture)

    workers = [threading.Thread(target=work, args=(bench,)) for bench in benches]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    wall, processor = started[0]
    return time.perf_counter() - wall, time.process_time() - processor


def process_worker(name, count, picture, barrier, times):
    bench = wavebench.Workbench()
    bench.load_array(picture)
    barrier.wait()
    started = time.perf_counter()
    repeat(WAYS[name], bench, count, picture)
    times.put((started, time.perf_counter()))


def many_processes(name, threads, count, picture):
    """The same work in processes of their own, which share no lock: what the cores give."""
    spawn = multiprocessing.get_context("spawn")
    barrier, times = spawn.Barrier(threads), spawn.Queue()
    workers = [spawn.Process(target=process_worker, args=(name, count, picture, barrier, times))
               for _ in range(threads)]
    for worker in workers:
        worker.start()
    spans = [times.get() for _ in workers]
    for worker in workers:
        worker.join()
    return max(end for _, end in spans) - min(start for start, _ in spans)


def measure(name, options, picture):
    way = WAYS[name]
    # The costly ways get fewer cycles, so every way takes about as long.
    count = max(options.cycles // (10 if name in ("report", "figures") else 1), 1)
    one, many, apart = [], [], []
    for _ in range(options.runs):
        one.append(one_thread(way, options.threads, count, picture))
        many.append(many_threads(way, options.threads, count, picture))
        if options.processes:
            apart.append(many_processes(name, options.threads, count, picture))
    total = options.threads * count
    t1 = statistics.median(wall for wall, _ in one)
    tn = statistics.median(wall for wall, _ in many)
    busy = statistics.median(processor / wall for wall, processor in many)
    speeds = sorted(w1 / wn for (w1, _), (wn, _) in zip(one, many))
    ceiling = f"; {options.threads} processes {t1 / statistics.median(apart):.2f} x" \
        if apart else ""
    print(f"  {name:11} {1e6 * t1 / total:7.1f} us a cycle on 1 thread; "
          f"{options.threads} threads: {t1 / tn:5.2f} x "
          f"(runs {speeds[0]:.2f}..{speeds[-1]:.2f}, {busy:.1f} cores busy){ceiling}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--cycles", type=int, default=200, help="cycles per thread")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--ways", default="steps,cycle,report,figures",
                        help="comma-separated, of " + ", ".join(WAYS) + "; 'splits' for "
                        "every splits-N")
    parser.add_argument("--processes", action="store_true",
                        help="also run each way in THREADS processes, which share no lock: "
                        "the speed-up the cores allow at the moment")
    parser.add_argument("picture", nargs="?", default=ROOT / "samples/colours.jpg")
    options = parser.parse_args()
    names = []
    for name in options.ways.split(","):
        names += [f"splits-{n}" for n in SPLIT_COUNTS] if name == "splits" else [name]
    unknown = [name for name in names if name not in WAYS]
    if unknown:
        parser.error(f"unknown ways: {', '.join(unknown)}")
    loader = wavebench.Workbench()
    loader.load(options.picture)
    picture = loader.shown["Picture1"]

    cores = sorted(os.sched_getaffinity(0))
    print(f"cores {','.join(map(str, cores))} ({len(cores)}), load average "
          f"{os.getloadavg()[0]:.1f} over the last minute; median of {options.runs} runs:")
    for name in names:
        measure(name, options, picture)


if __name__ == "__main__":
    main()
