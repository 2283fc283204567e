#!/usr/bin/env python3
"""Writes src/workbench/window_code_order.ld: the window's functions that run from its start
through a full cycle, which the window's link places together at the front of its code.

The kernel maps a program's code in blocks of 64 KiB around each page it runs, so the
window's few hundred functions spread over its whole code would keep all of it resident;
placed together they keep a third of it. The functions are found by running, under
valgrind's callgrind, the window benchmark's child (wavebench_window_start: start-up, load
of a 128 x 128 PNG, split, YCbCr, transform, restore, each repainted) and the window
program itself until the eleven panes of its first frame are painted (its command line,
remembered settings and language);
every function that ran in either is named (the benchmark child's own few as well, so that
it keeps what the window keeps). A row kernel is named for every SIMD target, each
target's kernels together, the best first, since a processor runs only one target's.

  tools/window_code_order.py [--build build]

Needs valgrind and a build with the benchmarks (the default preset); it takes a few
seconds. Run it after a change to what the window runs at start or in the cycle; a function
it does not name still works, it only lies among the code the window seldom runs. A name
that no function has any more (a function renamed or gone) fails the test
Window.CodeOrderNamesDefinedFunctions (tests/cmake/check_code_order.cmake), since the
linker passes over it in silence.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
OUTPUT = ROOT / "src" / "workbench" / "window_code_order.ld"
# Highway's x86 targets, best first (the order hwy::SupportedTargets prefers them in).
TARGETS = ["AVX3_SPR", "AVX3_ZEN4", "AVX3_DL", "AVX3", "AVX2", "SSE4", "SSSE3", "SSE2",
           "EMU128", "SCALAR"]
KERNEL = re.compile(r"^_ZN9wavebench(\d+)")


def ran_functions(profile, program):
    """Mangled names of the functions of `program` that cost anything in a callgrind
    profile (written with --compress-strings=no --demangle=no)."""
    names = set()
    current_object = current_function = None
    after_call = False
    for line in profile.read_text().splitlines():
        if line.startswith("ob="):
            current_object = line[3:]
        elif line.startswith("fn="):
            current_function = line[3:]
            after_call = False
        elif line.startswith("calls="):
            after_call = True  # the next cost line is the call's, not the function's own
        elif line and (line[0].isdigit() or line[0] in "+-*"):
            if after_call:
                after_call = False
            elif current_object.endswith("/" + program.name) and current_function.startswith("_Z"):
                names.add(current_function)
    return names


PANE_PAINT = "_ZN9wavebench8PaneView10paintEventEP11QPaintEvent"


def callgrind(command, profile, cwd, env, until_panes_painted=None):
    """Runs `command` under callgrind to its end, or with `until_panes_painted` only until
    that many pane paints have ended (callgrind writes a part of the profile after each;
    the window program never ends by itself). Returns the profile's files."""
    valgrind = ["valgrind", "--tool=callgrind", "--compress-strings=no", "--demangle=no",
                f"--callgrind-out-file={profile}"]
    if until_panes_painted:
        valgrind.append(f"--dump-after={PANE_PAINT}")
    process = subprocess.Popen(valgrind + command, cwd=cwd, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if until_panes_painted:
        parts = lambda: sorted(profile.parent.glob(profile.name + ".*"))  # noqa: E731
        deadline = time.monotonic() + 120
        while len(parts()) < until_panes_painted and process.poll() is None:
            if time.monotonic() > deadline:
                break
            time.sleep(0.5)
        process.send_signal(signal.SIGTERM)
        process.wait()
        if len(parts()) < until_panes_painted:
            sys.exit(f"{command[0]} did not paint its panes under valgrind")
        return parts()
    if process.wait() != 0:
        sys.exit(f"{command[0]} failed under valgrind")
    return [profile]


def kernel_variants(name, targets):
    """A row kernel's name for each target present, in `targets` order; None for other
    functions."""
    match = KERNEL.match(name)
    if not match:
        return None
    namespace = name[match.end():match.end() + int(match.group(1))]
    if namespace.removeprefix("N_") not in TARGETS or not namespace.startswith("N_"):
        return None
    rest = name[match.end() + len(namespace):]
    return {t: f"_ZN9wavebench{len('N_' + t)}N_{t}{rest}" for t in targets}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is not installed (apt-get install valgrind)")
    build = args.build.resolve()
    start = build / "bench" / "wavebench_window_start"
    window = build / "src" / "workbench" / "wavebench"
    for program in (start, window):
        if not program.exists():
            sys.exit(f"{program} is missing: build the default preset first")

    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        folder = scratch / "pictures"
        folder.mkdir()
        shutil.copy(ROOT / "samples" / "edges-text.png", folder / "picture.png")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                   XDG_CONFIG_HOME=str(scratch / "config"))
        ran = set()
        for part in callgrind([str(start), "0", str(folder)], scratch / "start.out", folder, env):
            ran |= ran_functions(part, start)
        for part in callgrind([str(window)], scratch / "window.out", folder, env,
                              until_panes_painted=11):
            ran |= ran_functions(part, window)

    # A constructor or destructor runs under one of its names (C1, D1) but its code and
    # section carry the other (C2, D2): every name at the address of one that ran counts.
    present = set()
    for program in (start, window):
        symbols = subprocess.run(["nm", "--defined-only", str(program)],
                                 capture_output=True, text=True, check=True).stdout
        names_at = {}
        for address, name in re.findall(r"^(\S+) [tTwW] (\S+)$", symbols, re.MULTILINE):
            names_at.setdefault(address, []).append(name)
        for names in names_at.values():
            present.update(names)
            if ran.intersection(names):
                ran.update(names)
    targets = [t for t in TARGETS if any(f"N_{t}" in name for name in present)]
    general = sorted(name for name in ran if kernel_variants(name, targets) is None)
    kernels = {t: set() for t in targets}
    for name in ran:
        for target, variant in (kernel_variants(name, targets) or {}).items():
            if variant in present:
                kernels[target].add(variant)

    lines = [
        "/* Made by tools/window_code_order.py: the window's functions that run from its start",
        "   through a full cycle, placed at the front of its code so that the 64 KiB blocks",
        "   the kernel maps around each page that runs hold them and little else. Start-up",
        "   code and the C runtime's (no sections of their own) come first, the row kernels",
        "   last, each SIMD target's together, the best first; then everything else, as the",
        "   linker's own script (ld --verbose) orders it, which leaves its .text empty. */",
        "SECTIONS",
        "{",
        "  .text :",
        "  {",
        "    *(.text.startup .text.startup.*)",
        "    *(.text)",
    ]
    lines += [f"    *(.text.{name})" for name in general]
    for target in targets:
        lines += [f"    *(.text.{name})" for name in sorted(kernels[target])]
    lines += [
        "    *(.text.unlikely .text.*_unlikely .text.unlikely.*)",
        "    *(.text.exit .text.exit.*)",
        "    *(.text.hot .text.hot.*)",
        "    *(SORT(.text.sorted.*))",
        "    *(.text .stub .text.* .gnu.linkonce.t.*)",
        "    *(.gnu.warning)",
        "  }",
        "}",
        "INSERT BEFORE .text;",
        "",
    ]
    OUTPUT.write_text("\n".join(lines))
    print(f"{OUTPUT.relative_to(ROOT)}: {len(general)} functions and "
          f"{sum(len(k) for k in kernels.values())} row kernels "
          f"({', '.join(targets)})")


if __name__ == "__main__":
    main()
