#!/usr/bin/python3
"""Runs every benchmark once and writes the table of results in docs/benchmarks.md.

    tools/benchmarks.py [--build build] [--core N] [--print]

Each row of the table is one figure with the command that measures it, as
docs/benchmarks.md describes them; this runs those commands (pinned to one core with
taskset when --core is given), reads the figure from each one's output and replaces the
table between the markers in docs/benchmarks.md (with --print it only prints it). A
benchmark that cannot run here (no web build, no Xvfb) gets a row saying why. Nothing is
averaged across runs of this script: rerun it for a fresh table, on a quiet machine.
"""

import argparse
import json
import os
import platform
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
DOC = ROOT / "docs" / "benchmarks.md"
BEGIN = "<!-- table made by tools/benchmarks.py: begin -->"
END = "<!-- table made by tools/benchmarks.py: end -->"
PYTHON = "/usr/bin/python3"  # Debian's, which the module is built for
REPEAT = ["--benchmark_repetitions=10", "--benchmark_report_aggregates_only=true"]
CORE_FILTER = "^BM_(Split|YCbCr|Transform|Restore|FullCycle|MemoryFloor|CycleAgainstFloor)$"
LAB_FILTER = "^BM_(FullCycle|LabEncode|LabDecode|Jpeg2000Encode|Jpeg2000Decode)$"
CODEC_SAMPLES = ["colours.jpg", "texture.bmp", "gradient.png"]


class NotMeasured(Exception):
    """A benchmark that cannot run on this machine, with the reason."""


def run(command, pin, env=None):
    if pin is not None:
        command = ["taskset", "-c", str(pin), *command]
    shown = " ".join(command)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", **(env or {}))
    result = subprocess.run(command, cwd=ROOT, env=environment, capture_output=True, text=True)
    if result.returncode != 0:
        raise NotMeasured(f"`{shown}` failed: {(result.stderr or result.stdout).strip()[-200:]}")
    return result.stdout


def medians(output):
    """Google Benchmark's JSON: each benchmark's median in ms, and its counters."""
    found = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name", "median") != "median":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[entry["time_unit"]]
        name = entry["run_name"]
        found[name] = dict(entry, ms=entry["real_time"] * scale)
    return found


def match(pattern, output, what):
    found = re.search(pattern, output, re.MULTILINE)
    if not found:
        raise NotMeasured(f"{what}: its output has changed (no match for {pattern!r})")
    return found


def core_rows(build, pin):
    bench = str(build / "bench/wavebench_bench")
    common = [bench, "--picture=samples/texture.bmp", f"--benchmark_filter={CORE_FILTER}",
              *REPEAT, "--benchmark_format=json"]
    best = medians(run(common, pin))
    sse4 = medians(run(common, pin, env={"WAVEBENCH_SIMD": "SSE4"}))
    cycle = best["BM_FullCycle"]
    steps = ", ".join(f"{name} {best['BM_' + key]['ms']:.3f}"
                      for name, key in [("split", "Split"), ("YCbCr", "YCbCr"),
                                        ("transform", "Transform"), ("restore", "Restore")])
    pair = best["BM_CycleAgainstFloor"]
    command = "`wavebench_bench --picture=samples/texture.bmp`"
    return [
        ("full cycle of the core, texture.bmp", f"{cycle['ms']:.3f} ms ({steps} ms)", command),
        ("the same with the kernels held to SSE4", f"{sse4['BM_FullCycle']['ms']:.3f} ms",
         "`WAVEBENCH_SIMD=SSE4 wavebench_bench`"),
        ("the cycle against the memory floor, in turn",
         f"{pair['ratio']:.2f} × ({pair['cycle'] * 1e3:.3f} ms against "
         f"{pair['floor'] * 1e3:.3f} ms, {pair['floor_bytes_per_second'] / 1e9:.0f} GB/s)",
         "`wavebench_bench`, `BM_CycleAgainstFloor`"),
    ]


def codec_rows(build, pin):
    bench = build / "bench/wavebench_codecs_bench"
    if not bench.exists():
        raise NotMeasured("no wavebench_codecs_bench: a build with WAVEBENCH_CODECS")
    rows = []
    for sample in CODEC_SAMPLES:
        found = medians(run([str(bench), f"--picture=samples/{sample}", *REPEAT,
                             "--benchmark_format=json"], pin))

        def timed(name, unit="bytes"):
            entry = found[name]
            extra = f" ({entry[unit]:.0f} B)" if unit == "bytes" else f", quality {entry[unit]:.0f}"
            return f"{entry['ms']:.2f} ms{extra}"

        rows.append((f"{sample}: encode, decode, JPEG beside",
                     f"encode {timed('BM_CoefficientFileEncode')}, "
                     f"decode {found['BM_CoefficientFileDecode']['ms']:.2f} ms, "
                     f"JPEG beside {timed('BM_JpegBeside', 'quality')}",
                     f"`wavebench_codecs_bench --picture=samples/{sample}`"))
        rows.append((f"{sample}: JPEG q50, JPEG 2000 ratio 24, WebP q50",
                     ", ".join(timed(f"BM_OtherCodec/{codec}")
                               for codec in ["jpeg_q50", "jpeg2000_ratio24", "webp_q50"]),
                     "the same run"))
    return rows


def sweep_rows(build, pin):
    bench = str(build / "bench/wavebench_sweep_bench")
    found = medians(run([bench, "--picture=samples/colours.jpg", *REPEAT,
                         "--benchmark_format=json"], pin))
    cycle = found["BM_FullCycle"]["ms"]
    grid = found["BM_SweepRowInGrid"]
    row = grid["ms"] / grid["rows"]
    alone = found["BM_SweepRow"]["ms"]
    return [("one row of a picture's default sweep against the full cycle it measures, colours.jpg",
             f"{row:.3f} ms, {row / cycle:.1f} × the cycle's {cycle:.3f} ms "
             f"(a setting alone, sharing nothing: {alone:.3f} ms, {alone / cycle:.1f} ×)",
             "`wavebench_sweep_bench --picture=samples/colours.jpg`"),
            ("its parts: SSIM of a rebuild, the source's half of SSIM (once a picture), "
             "the loss figures, the rebuild's quality",
             ", ".join(f"{found[key]['ms']:.3f} ms"
                       for key in ["BM_SsimOfRebuild", "BM_SsimSource", "BM_LossFigures",
                                   "BM_RebuildQuality"]),
             "the same run")]


def lab_rows(build, pin):
    bench = build / "bench/wavebench_lab_bench"
    if not bench.exists():
        raise NotMeasured("no wavebench_lab_bench: a build with WAVEBENCH_CODECS")
    found = medians(run([str(bench), f"--benchmark_filter={LAB_FILTER}", *REPEAT,
                         "--benchmark_format=json"], pin))
    cycle = found["BM_FullCycle"]["ms"]

    def beside(name):
        ms = found[name]["ms"]
        return f"{ms:.3f} ms ({ms / cycle:.1f} × the cycle)"

    return [
        ("codec lab, best configuration at 1 bpp, 128 × 128: encode, decode",
         f"encode {beside('BM_LabEncode')}, decode {beside('BM_LabDecode')}; "
         f"the cycle {cycle * 1e3:.1f} µs", "`wavebench_lab_bench`"),
        ("OpenJPEG at the same rate (ratio 24): encode, decode",
         f"encode {beside('BM_Jpeg2000Encode')}, decode {beside('BM_Jpeg2000Decode')}",
         "the same run"),
    ]


def peer_rows(build, pin):
    if subprocess.run([PYTHON, "-c", "import pywt"], capture_output=True).returncode:
        raise NotMeasured("PyWavelets is missing (python3-pywt)")
    output = run(["bash", "bench/run_peer_comparison.sh", "--rounds", "5"], pin,
                 env={"WAVEBENCH_BUILD": str(build)})
    overall = match(r"^all pictures \(median of rounds\)\s+(\S+)\s+(\S+)", output, "peer")
    ratio = match(r"^ours is (1/\S+) of the peer's time, row kernels on (\S+)", output, "peer")
    return [("against numpy + PyWavelets, same pictures",
             f"ours {float(overall[1]) / 1e3:.3f} ms, the peer {float(overall[2]) / 1e3:.2f} ms: "
             f"{ratio[1]} ({ratio[2]})", "`bench/run_peer_comparison.sh --rounds 5`")]


# The Python benchmarks share out their work over these cores (taskset), the same for the
# threads, the processes, the twin's jobs and the Dask workers.
PYTHON_CORES = "0-7"
THREAD_WAYS = [("steps", "step calls (load_array split ycbcr transform restore)"),
               ("cycle", "run(picture=, report=False)"), ("report", "run(picture=), its report")]


def python_rows(build, pin):
    env = {"PYTHONPATH": str(build / "src/python")}
    pinned = ["taskset", "-c", PYTHON_CORES]
    threads = run([*pinned, PYTHON, "bench/python_threads.py", "--processes",
                   "--ways", ",".join(name for name, _ in THREAD_WAYS)], pin=None, env=env)
    rows = []
    for name, what in THREAD_WAYS:
        found = match(rf"^\s+{name}\s+(\S+) us a cycle on 1 thread; 8 threads:\s+(\S+) x "
                      rf"\(runs (\S+), (\S+) cores busy\); 8 processes (\S+) x", threads,
                      "python_threads")
        rows.append((f"Python threads, {what}: 8 threads over 8 workbenches against one",
                     f"{found[2]} × (runs {found[3]}; 8 processes {found[5]} ×), "
                     f"{found[1]} µs a cycle on one thread",
                     f"`taskset -c {PYTHON_CORES} bench/python_threads.py --processes`"))
    dask = run([*pinned, PYTHON, "bench/dask_sweep.py", "--pictures", "400", "--workers", "8"],
               pin=None, env=env)
    rates = {name: match(rf"^\s+{re.escape(label)}\s+\S+ s\s+(\d+) rows/s", dask, "dask_sweep")[1]
             for name, label in [("twin", "wavebench-cli sweep"), ("module", "wavebench.sweep()"),
                                 ("dask", "wavebench.sweep(client=)")]}
    ratio = match(r"Dask's throughput: (\S+) x", dask, "dask_sweep")[1]
    module = match(r"module's throughput: (\S+) x", dask, "dask_sweep")[1]
    return rows + [
        (f"sweep rows a second on cores {PYTHON_CORES}: twin (its sweep, start-up and files "
         "aside), wavebench.sweep(jobs=8), Dask (8 workers)",
         f"{rates['twin']}, {rates['module']}, {rates['dask']}: the module {module} ×, Dask "
         f"{ratio} × the twin",
         f"`taskset -c {PYTHON_CORES} bench/dask_sweep.py --pictures 400 --workers 8`"),
    ]


def window_rows(build, pin):
    output = run([str(build / "bench/wavebench_window_bench"), "--rounds", "30", "--clicks", "50"], pin)
    start = match(r"start-up, median of the \d+ rounds' own ratios to the label window: (\S+) "
                  r"\(Qt's controls (\S+)\); of the window to Qt's controls: (\S+)", output, "window")
    resting = match(r"^resting memory .*?: window (\S+), .*label window \S+ \(ratio (\S+)\)",
                    output, "window")
    clicks = {name: match(rf"^\s+Command\d\s+{name}\s+(\S+)", output, "window")[1]
              for name in ["load", "split", "ycbcr", "transform", "restore", "clear"]}
    live = match(r"^live mode, .*: (\S+) \(max", output, "window")
    command = "`wavebench_window_bench --rounds 30 --clicks 50`"
    return [
        ("window start-up to first frame, against a window with one label",
         f"{start[1]} × (Qt's own controls in its places {start[2]} ×; the window {start[3]} × them)",
         command),
        ("window memory after a full cycle, resting",
         f"{float(resting[1]) / 1024:.1f} MiB, {resting[2]} × the label window", command),
        ("click to repainted panes",
         ", ".join(f"{name} {time}" for name, time in clicks.items()) + " ms", command),
        ("live mode: last key of a threshold edit to repainted panes", f"{live[1]} ms", command),
    ]


def inspector_rows(build, pin):
    output = run([str(build / "bench/wavebench_inspector_bench")], pin)
    refresh = [match(rf"^refresh, {pane}.*?median\s+(\S+) us", output, "inspector")[1]
               for pane in ["PictureWY", "PictureF"]]
    moves = [match(rf"^stream, a move every {ms} ms.*?(\S+) us processor", output, "inspector")[1]
             for ms in [1, 4, 8]]
    command = "`wavebench_inspector_bench`"
    return [
        ("inspector: one tooltip refresh, PictureWY and PictureF",
         f"{float(refresh[0]) / 1e3:.2f} ms, {float(refresh[1]) / 1e3:.2f} ms", command),
        ("inspector: processor time per move at 1000, 250, 125 moves a second",
         " / ".join(f"{float(m) / 1e3:.2f}" for m in moves) + " ms", command),
    ]


def page_rows(build, pin):
    page = ROOT / "build-web/page"
    if not page.exists():
        raise NotMeasured("no build-web/page (bash tools/web.sh --build)")
    output = run([PYTHON, "tools/page_vs_native.py", "--rounds", "5",
                  "--native", str(build / "bench/wavebench_bench")], pin=None)
    native = match(r"^quickest windows of any round: native (\S+) ms", output, "page")[1]
    fastest = match(r"^\s+page 1: (\S+) ms, (\S+) x native", output, "page")
    return [("the page's cycle in headless Chromium against the native cycle, quickest windows",
             f"{fastest[1]} ms against {native} ms, {fastest[2]} ×",
             "`tools/page_vs_native.py --rounds 5`")]


GROUPS = [("the core", core_rows), ("a sweep row", sweep_rows), ("real files", codec_rows),
          ("the codec lab", lab_rows), ("the peer", peer_rows),
          ("Python", python_rows), ("the window", window_rows), ("the inspector", inspector_rows),
          ("the page", page_rows)]


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def table(build, pin):
    lines = [f"Measured on: {machine()}"
             + (f"; single-core benchmarks pinned to core {pin}" if pin is not None else "")
             + ".", "", "| what | figure | command |", "|---|---|---|"]
    for group, rows in GROUPS:
        print(f"running {group} ...", file=sys.stderr, flush=True)
        try:
            found = rows(build, pin)
        except NotMeasured as reason:
            found = [(group, f"not measured: {reason}", "")]
        lines += [f"| {what} | {figure} | {command} |" for what, figure, command in found]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--core", type=int, help="pin the single-core benchmarks to this core")
    parser.add_argument("--print", action="store_true", help="print the table, leave the doc")
    options = parser.parse_args()
    build = options.build.resolve()
    if not (build / "bench/wavebench_bench").exists():
        sys.exit(f"no benchmarks in {build}: cmake --preset default && cmake --build --preset default")
    if options.core is not None and not shutil.which("taskset"):
        sys.exit("--core needs taskset (util-linux)")
    made = table(build, options.core)
    if options.print:
        print(made, end="")
        return
    text = DOC.read_text(encoding="utf-8")
    before, rest = text.split(BEGIN, 1)
    _, after = rest.split(END, 1)
    DOC.write_text(before + BEGIN + "\n" + made + END + after, encoding="utf-8")
    print(f"rewrote the table in {DOC.relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
