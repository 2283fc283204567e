#!/usr/bin/python3
"""The codec lab against JPEG, JPEG 2000 and WebP on 128 x 128 photographs.

    tools/lab_vs_codecs.py BUILD_DIR [--lab=CONFIG]... [--samples=DIR]

Crops scikit-image's photographs at several places (and the samples' pictures of at
least 128 x 128) to 128 x 128, codes each with build/bench/wavebench_lab_rd, and prints
the PSNR (over R, G, B against the source) at 0.5, 1 and 2 bits per pixel: each
picture's points reduced to their upper hull, the hull interpolated linearly in bpp, the
mean over the pictures whose hulls all reach that rate (a codec whose files stop
growing, or an exact picture, leaves a picture out of that column for every codec, so
each column compares the codecs on the same pictures; the count says how many).
"""
import argparse
import csv
import io
import os
import subprocess
import sys
import tempfile

import numpy as np
import skimage.data
import skimage.io

RATES = (0.5, 1.0, 2.0)
PHOTOGRAPHS = ("astronaut", "coffee", "chelsea", "rocket", "immunohistochemistry",
               "hubble_deep_field", "retina")
SIDE = 128


def crops(picture, name):
    h, w = picture.shape[:2]
    places = [(0.5, 0.5), (0.25, 0.25), (0.75, 0.3), (0.3, 0.75)]
    for fx, fy in places:
        x = int((w - SIDE) * fx)
        y = int((h - SIDE) * fy)
        yield f"{name}@{x},{y}", picture[y:y + SIDE, x:x + SIDE, :3]


def pictures(samples):
    for name in PHOTOGRAPHS:
        picture = getattr(skimage.data, name)()
        if picture.ndim == 3 and picture.shape[0] >= SIDE and picture.shape[1] >= SIDE:
            yield from crops(picture.astype(np.uint8), name)
    if samples:
        for file in sorted(os.listdir(samples)):
            picture = skimage.io.imread(os.path.join(samples, file))
            if picture.ndim == 3 and min(picture.shape[:2]) >= SIDE:
                yield f"samples/{file}", picture[:SIDE, :SIDE, :3].astype(np.uint8)


def upper_hull(points):
    """The points on the upper concave hull of (bpp, psnr), by rising bpp."""
    points = sorted(set(points))
    hull = []
    for p in points:
        while len(hull) >= 2:
            (x1, y1), (x2, y2) = hull[-2], hull[-1]
            if (x2 - x1) * (p[1] - y1) - (y2 - y1) * (p[0] - x1) >= 0:
                hull.pop()
            else:
                break
        hull.append(p)
    # Only the rising part: a point with more bits and no more quality is no use.
    best = []
    for p in hull:
        if not best or p[1] > best[-1][1]:
            best.append(p)
    return best


def at_rate(hull, rate):
    for (x1, y1), (x2, y2) in zip(hull, hull[1:]):
        if x1 <= rate <= x2:
            return y1 + (y2 - y1) * (rate - x1) / (x2 - x1)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--lab", action="append", default=[])
    parser.add_argument("--samples", default=None)
    args = parser.parse_args()
    tool = os.path.join(args.build, "bench", "wavebench_lab_rd")
    with tempfile.TemporaryDirectory() as folder:
        paths, names = [], {}
        for name, picture in pictures(args.samples):
            path = os.path.join(folder, f"{len(paths)}.ppm")
            with open(path, "wb") as out:
                out.write(b"P6\n%d %d\n255\n" % (SIDE, SIDE) + picture.tobytes())
            paths.append(path)
            names[path] = name
        command = [tool] + [f"--lab={c}" for c in args.lab] + paths
        result = subprocess.run(command, check=True, capture_output=True, text=True)
    points = {}
    for r in csv.DictReader(io.StringIO(result.stdout)):
        psnr = float(r["psnr"])
        if np.isfinite(psnr):
            points.setdefault((r["codec"], r["picture"]), []).append((float(r["bpp"]), psnr))
    codecs = sorted({codec for codec, _ in points}, key=lambda c: (not c.startswith("lab"), c))
    print(f"{len(paths)} pictures: " + ", ".join(sorted(set(names.values()))))
    print(f"{'codec':<80}" + "".join(f"{r:>14.1f} bpp" for r in RATES))
    table = {(codec, p, rate): at_rate(upper_hull(points.get((codec, p), [])), rate)
             for codec in codecs for p in paths for rate in RATES}
    common = {rate: [p for p in paths if all(table[(c, p, rate)] is not None for c in codecs)]
              for rate in RATES}
    for codec in codecs:
        cells = []
        for rate in RATES:
            values = [table[(codec, p, rate)] for p in common[rate]]
            cells.append(f"{np.mean(values):9.2f} dB ({len(values):2d})" if values else
                         f"{'-':>18}")
        print(f"{codec:<80}" + "".join(cells))


if __name__ == "__main__":
    sys.exit(main())
