#!/usr/bin/env python3
"""The page's full cycle in headless Chromium against the native one, in one run.

Each round times the native cycle (wavebench_bench's FullCycle, pinned to one core) and
then the cycle of each page given (page_test.py's timing: the decoded pixels shown, split,
ycbcr, transform, restore, batched because the browser rounds performance.now()), on the
same picture, one after the other; the browser runs on the cores given and the native
benchmark on one of them. It prints each round and the medians of the rounds, with the
ratio page/native and the page's cycle with its canvases repainted, so a busy spell on
this machine shows as such instead of moving a figure taken minutes apart; last each
side's quickest short window over all rounds and their ratio, the two at their quietest.
Two pages
(--page twice) alternate in the same rounds, each round starting with the other one, for
a before and after.

  tools/page_vs_native.py [--page build-web/page]... [--native build/bench/wavebench_bench]
                          [--picture samples/texture.bmp] [--rounds 5]
                          [--browser-cores 6-9] [--native-core 6] [--steps]

--steps adds each step of the cycle timed on its own in each page (show, the decoded
pixels into the source pane, then each command).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import page_test  # noqa: E402  (the page's driver and its timing, shared with the tests)


def cores(text):
    """'6-9' or '6,8' as a set of core numbers."""
    chosen = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        chosen.update(range(int(first), int(last or first) + 1))
    return chosen


def full_cycle_runs(native, picture, core, *options):
    """FullCycle's reports from wavebench_bench pinned to one core, each with its time in
    milliseconds."""
    output = subprocess.run(
        ["taskset", "-c", str(core), str(native), f"--picture={picture}",
         "--benchmark_filter=^BM_FullCycle$", "--benchmark_format=json", *options],
        check=True, capture_output=True, text=True).stdout
    runs = json.loads(output)["benchmarks"]
    for run in runs:
        run["ms"] = run["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[run["time_unit"]]
    return runs


def native_cycle(native, picture, core, repetitions):
    """The median of the benchmark's repetitions, in milliseconds."""
    for run in full_cycle_runs(native, picture, core, f"--benchmark_repetitions={repetitions}",
                               "--benchmark_report_aggregates_only=true"):
        if run.get("aggregate_name") == "median":
            return run["ms"]
    raise RuntimeError("wavebench_bench reported no median for BM_FullCycle")


def quickest_native_window(native, picture, core, windows=40, seconds=0.0025):
    """The native cycle's quickest mean over windows about as long as one of the page's
    batches (50 cycles), in milliseconds: the machine's quiet moments, as the page's
    quickest batch takes them."""
    times = [run["ms"] for run in full_cycle_runs(native, picture, core,
                                                  f"--benchmark_repetitions={windows}",
                                                  f"--benchmark_min_time={seconds}")
             if run.get("run_type") == "iteration"]
    if not times:
        raise RuntimeError("wavebench_bench reported no repetitions of BM_FullCycle")
    return min(times)


STEPS = ["show", "split", "ycbcr", "transform", "restore"]


def page_steps(driver, batches=30, cycles=50):
    """Each step of the cycle timed on its own in the page just timed, in milliseconds
    (medians of batches): each only overwrites what it paints, so running it again
    repeats the same work."""
    return driver.browser.execute_script("""
        const [batches, cycles] = arguments;
        const bench = window.wavebenchPage.bench;
        const source = {width: 128, height: 128, rgba: bench.paneRgba(bench.paneIndex("Picture1"))};
        const steps = {show: () => bench.showRgba(source)};
        for (const command of ["split", "ycbcr", "transform", "restore"])
            steps[command] = () => bench.run(command);
        const times = {};
        for (const [name, step] of Object.entries(steps)) {
            const batchTimes = [];
            for (let b = 0; b < batches; ++b) {
                const start = performance.now();
                for (let c = 0; c < cycles; ++c) step();
                batchTimes.push((performance.now() - start) / cycles);
            }
            times[name] = batchTimes.sort((a, b) => a - b)[batchTimes.length >> 1];
        }
        return times;""", batches, cycles)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", type=Path, action="append",
                        help="a built page folder (again for a second page); "
                             "build-web/page by default")
    parser.add_argument("--native", type=Path, default=ROOT / "build/bench/wavebench_bench")
    parser.add_argument("--picture", type=Path, default=ROOT / "samples/texture.bmp")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--browser-cores", default="6-9")
    parser.add_argument("--native-core", type=int, default=6)
    parser.add_argument("--steps", action="store_true",
                        help="also time each step of the cycle in each page")
    args = parser.parse_args()
    pages = [page.resolve() for page in (args.page or [ROOT / "build-web/page"])]
    for page in pages:
        if not (page / "index.html").is_file():
            print(f"{page}: no built page (bash tools/web.sh --build)")
            return 2
    if not args.native.is_file():
        print(f"{args.native}: not built (cmake --preset default && "
              "cmake --build --preset default)")
        return 2
    picture = args.picture.resolve()
    page_test.SAMPLES = picture.parent

    # The browser and every process it starts inherit these cores.
    os.sched_setaffinity(0, cores(args.browser_cores))
    servers = [page_test.start_server(page) for page in pages]
    native_times, page_times = [], [[] for _ in pages]
    native_quickest, page_quickest = [], [[] for _ in pages]
    step_times = [[] for _ in pages]
    painted_times = [[] for _ in pages]
    with tempfile.TemporaryDirectory(prefix="wavebench-timing-") as temp:
        # A browser for each page: in one browser the page timed after another page's
        # module ran nearly twice as slow in some rounds.
        browsers = [page_test.start_browser(Path(temp) / f"profile-{i}")
                    for i in range(len(pages))]
        try:
            for round_number in range(1, args.rounds + 1):
                native_times.append(native_cycle(args.native, picture, args.native_core, 5))
                native_quickest.append(
                    quickest_native_window(args.native, picture, args.native_core))
                line = [f"round {round_number}: native {native_times[-1]:.3f} ms"]
                # Each round starts with the next page, so that neither always follows the
                # other in the browser.
                shift = round_number % len(servers)
                for i in list(range(shift, len(servers))) + list(range(shift)):
                    server = servers[i]
                    driver = page_test.PageDriver(
                        browsers[i], f"http://127.0.0.1:{server.server_address[1]}/")
                    times = page_test.measure_cycle(driver, picture.name)
                    page_times[i].append(times["core"])
                    page_quickest[i].append(times["quickest"])
                    painted_times[i].append(times["painted"])
                    line.append(f"page {i + 1} {page_times[i][-1]:.3f} ms")
                    if args.steps:
                        step_times[i].append(page_steps(driver))
                print(", ".join(line), flush=True)
        finally:
            for browser in browsers:
                browser.quit()
            for server in servers:
                server.shutdown()

    native = statistics.median(native_times)
    print(f"full cycle on {picture.name}, medians of {args.rounds} rounds "
          f"(browser on cores {args.browser_cores}, native on core {args.native_core}):")
    print(f"  native {native:.3f} ms")
    for i, page in enumerate(pages):
        median = statistics.median(page_times[i])
        print(f"  page {i + 1} ({page}): {median:.3f} ms, {median / native:.2f} x native; "
              f"with the eleven canvases repainted {statistics.median(painted_times[i]):.3f} ms")
        if step_times[i]:
            steps = {name: statistics.median(times[name] for times in step_times[i])
                     for name in STEPS}
            print("    " + ", ".join(f"{name} {time:.3f}" for name, time in steps.items()) +
                  " ms")
    # A busy spell on this machine lengthens whichever side it meets; each side's quickest
    # short window (a batch of 50 cycles in the page, a window as long natively) over all
    # rounds is what each runs at when nothing else does.
    quickest = min(native_quickest)
    print(f"quickest windows of any round: native {quickest:.3f} ms")
    for i, page in enumerate(pages):
        fastest = min(page_quickest[i])
        print(f"  page {i + 1}: {fastest:.3f} ms, {fastest / quickest:.2f} x native")
    return 0


if __name__ == "__main__":
    sys.exit(main())
