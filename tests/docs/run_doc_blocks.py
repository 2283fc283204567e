#!/usr/bin/python3
"""Runs the runnable code blocks of Markdown files, as a reader would paste them.

A fenced block tagged ```sh runs under bash (-e, -o pipefail), one tagged ```python under
python3; a block of either kind directly after a line `<!-- not run: REASON -->` is shown,
not run, and so is a block with any other tag (```console, ```text). CONTRIBUTING.md says
the same for writers.

Each block runs in a scratch folder of its own that looks like the checkout's root: every
top-level entry of the checkout is a link to it, except `build`, which links to the build
tree under test, so a block's `build/src/cli/...` is that tree and whatever the block
writes (out/, shard1/, a.csv) stays in the scratch folder. Python blocks get the build
tree's module on PYTHONPATH, as docs/python.md tells its readers to set it. `python3` is
the interpreter the module was built for (--python, Debian's /usr/bin/python3), first on
PATH as on a fresh Debian machine, where no other Python comes before it.

    run_doc_blocks.py --source ROOT --build BUILD [--python PYTHON] FILE.md ...

Prints each block's place and result; exits 1 naming every block that failed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# A shell block is pasted into bash; a Python block is saved as a script and run, as a
# reader would (a LocalCluster's worker processes import the script again by its name).
RUNNERS = {"sh": ["bash", "-e", "-o", "pipefail", "block.sh"], "python": ["python3", "block.py"]}
NOT_RUN = re.compile(r"^<!--\s*not run:\s*\S.*-->\s*$")
FENCE = re.compile(r"^```(\S*)\s*$")
BLOCK_SECONDS = 120


def blocks(path):
    """(line of the fence, tag, text, marked not run) of every fenced block in the file."""
    with open(path, encoding="utf-8") as markdown:
        lines = markdown.read().split("\n")
    found = []
    index = 0
    while index < len(lines):
        opening = FENCE.match(lines[index])
        if not opening:
            index += 1
            continue
        start = index
        body = []
        index += 1
        while index < len(lines) and lines[index].rstrip() != "```":
            body.append(lines[index])
            index += 1
        if index == len(lines):
            raise SystemExit(f"{path}:{start + 1}: a block that is never closed")
        marked = start > 0 and NOT_RUN.match(lines[start - 1]) is not None
        found.append((start + 1, opening.group(1), "\n".join(body) + "\n", marked))
        index += 1
    return found


def scratch_root(source, build):
    """A folder whose entries are links to the checkout's, with `build` the build tree."""
    root = tempfile.mkdtemp(prefix="wavebench-doc-")
    for entry in os.listdir(source):
        if entry in (".git", "build"):
            continue
        os.symlink(os.path.join(source, entry), os.path.join(root, entry))
    os.symlink(build, os.path.join(root, "build"))
    return root


def run_block(tag, text, source, build, python_path, python):
    root = scratch_root(source, build)
    path = os.pathsep.join([os.path.dirname(python), os.environ.get("PATH", "")])
    environment = dict(os.environ, PATH=path, PYTHONDONTWRITEBYTECODE="1",
                       QT_QPA_PLATFORM="offscreen", MPLBACKEND="Agg")
    if tag == "python":
        environment["PYTHONPATH"] = python_path
    try:
        started = time.monotonic()
        script = RUNNERS[tag][-1]
        with open(os.path.join(root, script), "w", encoding="utf-8") as block:
            block.write(text)
        result = subprocess.run(RUNNERS[tag], stdin=subprocess.DEVNULL, text=True, cwd=root,
                                env=environment, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=BLOCK_SECONDS)
        return result.returncode, result.stdout, time.monotonic() - started
    except subprocess.TimeoutExpired as timeout:
        output = timeout.stdout or ""
        if isinstance(output, bytes):
            output = output.decode(errors="replace")
        return None, output + f"\n(stopped after {BLOCK_SECONDS} s)", BLOCK_SECONDS
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the checkout's root")
    parser.add_argument("--build", required=True, help="the build tree the blocks run on")
    parser.add_argument("--python-path", default="",
                        help="the folder holding the wavebench package (default BUILD/src/python)")
    parser.add_argument("--python", default="/usr/bin/python3",
                        help="the interpreter the module was built for")
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()
    source = os.path.realpath(options.source)
    build = os.path.realpath(options.build)
    python_path = options.python_path or os.path.join(build, "src", "python")

    failed = []
    ran = 0
    for path in options.files:
        name = os.path.relpath(path, source)
        for line, tag, text, marked in blocks(path):
            if tag not in RUNNERS or marked:
                continue
            ran += 1
            status, output, seconds = run_block(tag, text, source, build, python_path,
                                               os.path.abspath(options.python))
            place = f"{name}:{line} ({tag})"
            if status == 0:
                print(f"ok      {place}  {seconds:.1f} s")
                continue
            failed.append(place)
            reason = "timed out" if status is None else f"exit status {status}"
            print(f"FAILED  {place}: {reason}\n--- the block:\n{text}--- its output:\n{output}---")
    if ran == 0:
        print("no runnable block found: are the blocks tagged ```sh or ```python?")
        return 1
    if failed:
        print(f"{len(failed)} of {ran} blocks failed:")
        for place in failed:
            print(f"  {place}")
        return 1
    print(f"all {ran} blocks ran")
    return 0


if __name__ == "__main__":
    sys.exit(main())
