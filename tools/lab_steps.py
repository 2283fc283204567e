#!/usr/bin/python3
"""The codec lab's steps, one at a time, against JPEG 2000: the table of docs/codec-lab.md.

    tools/lab_steps.py [--build DIR] [--print | --check]

Crops scikit-image's photographs to 128 x 128 (four places each), codes every crop with
`wavebench-cli sweep --codecs lab,jpeg2000`, one --lab configuration a step, and gives
each step's PSNR at 0.5, 1 and 2 bits per pixel: each picture's points reduced to their
upper hull and interpolated there, then the mean over the pictures whose hulls all reach
that rate (so every column compares the steps on the same pictures). Without an option it
rewrites the table in docs/codec-lab.md; --print prints it, --check fails unless the
committed table is what a fresh run gives.
"""
import argparse
import csv
import math
import pathlib
import subprocess
import sys
import tempfile

import numpy as np
import skimage.data
import skimage.io

# Each picture's points on its upper hull, interpolated there, as the lab's comparison with
# the other codecs reads them.
from lab_vs_codecs import PHOTOGRAPHS, SIDE, at_rate, upper_hull

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs/codec-lab.md"
BEGIN = "<!-- lab steps: begin (tools/lab_steps.py remakes this table) -->"
END = "<!-- lab steps: end -->"

RATES = (0.5, 1.0, 2.0)
POINTS = "0.25bpp,0.35bpp,0.5bpp,0.7bpp,1bpp,1.4bpp,2bpp,2.8bpp"

# Each step switches on one more part of a real wavelet codec. The first is the workbench's
# own file (its hard threshold, its 2 x 2 block, its YCbCr with the 16..234 range, rounded
# planes coded by zstd); the second codes the same by the lab, whose context coder takes
# zstd's place.
STEPS = [
    ("the workbench's own file: threshold, block, its colour, zstd", "wavebench"),
    ("+ context coder", "quant=threshold,wavelet=block,colour=workbench"),
    ("+ dead-zone quantiser", "quant=deadzone,wavelet=block,colour=workbench"),
    ("+ level weights", "quant=deadzone,weights=on,wavelet=block,colour=workbench"),
    ("+ 5/3 wavelet", "quant=deadzone,weights=on,wavelet=53,colour=workbench"),
    ("+ 9/7 wavelet", "quant=deadzone,weights=on,wavelet=97,colour=workbench"),
    ("+ full-range colour", "quant=deadzone,weights=on,wavelet=97,colour=full"),
    ("+ 4:2:0 chroma", "quant=deadzone,weights=on,wavelet=97,colour=full420"),
]


def crops():
    places = [(0.5, 0.5), (0.25, 0.25), (0.75, 0.3), (0.3, 0.75)]
    for name in PHOTOGRAPHS:
        picture = getattr(skimage.data, name)()
        h, w = picture.shape[:2]
        for fx, fy in places:
            x, y = int((w - SIDE) * fx), int((h - SIDE) * fy)
            yield f"{name}-{x}-{y}.png", picture[y:y + SIDE, x:x + SIDE, :3].astype(np.uint8)


def sweep_rows(build):
    twin = build / "src/cli/wavebench-cli"
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch) / "photographs"
        folder.mkdir()
        for name, picture in crops():
            skimage.io.imsave(folder / name, picture, check_contrast=False)
        command = [str(twin), "sweep", str(folder), "--codecs", "wavebench,lab,jpeg2000,jpeg,webp",
                   "--lab-points", POINTS, "--out", str(pathlib.Path(scratch) / "out")]
        for _, config in STEPS[1:]:
            command += ["--lab", config]
        subprocess.run(command, check=True, capture_output=True)
        with open(pathlib.Path(scratch) / "out/sweep.csv", newline="", encoding="utf-8") as table:
            return list(csv.DictReader(table))


def curve_of(row):
    """The curve a row belongs to: a lab configuration (its point taken off), or the codec."""
    if row["codec"] != "lab":
        return row["codec"]
    return ",".join(part for part in row["setting"].split(",") if not part.startswith("rate="))


def table(build):
    points = {}
    for row in sweep_rows(build):
        psnr = float(row["file_psnr_overall"])
        if math.isfinite(psnr):
            key = (curve_of(row), row["picture"])
            points.setdefault(key, []).append((float(row["file_bits_per_pixel"]), psnr))
    curves = [("JPEG 2000 (OpenJPEG)", "jpeg2000")] + STEPS
    # Set beside them, on the same pictures where they reach the rate (how many, if fewer).
    others = [("JPEG (libjpeg-turbo)", "jpeg"), ("WebP (libwebp)", "webp")]
    pictures = sorted({picture for _, picture in points})
    psnr = {(curve, p, rate): at_rate(upper_hull(points.get((curve, p), [])), rate)
            for _, curve in curves + others for p in pictures for rate in RATES}
    common = {rate: [p for p in pictures if all(psnr[(c, p, rate)] is not None for _, c in curves)]
              for rate in RATES}
    reached = {(curve, rate): [psnr[(curve, p, rate)] for p in common[rate]
                               if psnr[(curve, p, rate)] is not None]
               for _, curve in curves + others for rate in RATES}
    means = {key: float(np.mean(values)) if values else math.nan
             for key, values in reached.items()}
    lines = [f"{len(pictures)} crops of 128 × 128; pictures in each column: "
             + ", ".join(f"{len(common[rate])} at {rate:g} bpp" for rate in RATES) + ".", "",
             "| step | lab configuration | " + " | ".join(f"{r:g} bpp" for r in RATES) + " |",
             "|---|---|" + "---|" * len(RATES)]
    before = None
    for title, curve in curves:
        cells = []
        for rate in RATES:
            mean = means[(curve, rate)]
            gain = "" if before is None or curve == "jpeg2000" else \
                f" ({mean - means[(before, rate)]:+.2f})"
            cells.append(f"{mean:.2f} dB{gain}")
        shown = "" if curve in ("jpeg2000", "wavebench") else f"`{curve}`"
        lines.append(f"| {title} | {shown} | " + " | ".join(cells) + " |")
        if curve != "jpeg2000":
            before = curve
    for title, curve in others:
        cells = []
        for rate in RATES:
            count = len(reached[(curve, rate)])
            cells.append("–" if not count else f"{means[(curve, rate)]:.2f} dB"
                         + ("" if count == len(common[rate]) else f" ({count} pictures)"))
        lines.append(f"| {title} | | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build")
    what = parser.add_mutually_exclusive_group()
    what.add_argument("--print", action="store_true", help="print the table, leave the doc")
    what.add_argument("--check", action="store_true", help="fail unless the doc's table is fresh")
    options = parser.parse_args()
    made = table(options.build.resolve())
    if options.print:
        print(made, end="")
        return 0
    text = DOC.read_text(encoding="utf-8")
    before, rest = text.split(BEGIN, 1)
    committed, after = rest.split(END, 1)
    if options.check:
        if committed.strip() != made.strip():
            print("docs/codec-lab.md's table differs from a fresh run; remake it with "
                  "/usr/bin/python3 tools/lab_steps.py\n--- committed\n" + committed.strip()
                  + "\n--- fresh\n" + made.strip())
            return 1
        print("docs/codec-lab.md's table is what a fresh run gives")
        return 0
    DOC.write_text(before + BEGIN + "\n" + made + END + after, encoding="utf-8")
    print(f"rewrote the table in {DOC.relative_to(ROOT)}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
