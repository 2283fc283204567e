#!/usr/bin/python3
"""Writes the pictures the peer comparison runs on, as binary PPM files.

    make_pictures.py DIR

Three 128 x 128 pictures, the same on every run: a smooth photograph-like scene, a
picture of hard-edged blocks and one of random noise (the worst case for thresholds).
"""

import pathlib
import sys

import numpy as np

SIDE = 128


def scene():
    y, x = np.mgrid[0:SIDE, 0:SIDE].astype(np.float64)
    red = 40 + x + 90 * ((x - 80) ** 2 + (y - 48) ** 2 < 900)
    green = 120 + 60 * np.sin(y / 9) + y / 3
    blue = 200 - y + 30 * np.cos(x / 13)
    return np.stack([red, green, blue], axis=-1)


def blocks():
    y, x = np.mgrid[0:SIDE, 0:SIDE]
    cell = (x // 16 + 3 * (y // 16)) % 7
    palette = np.array([[250, 250, 250], [10, 10, 10], [200, 40, 40], [40, 200, 40],
                        [40, 40, 200], [230, 200, 20], [128, 128, 128]])
    return palette[cell].astype(np.float64)


def noise():
    return np.random.default_rng(20240601).integers(0, 256, (SIDE, SIDE, 3)).astype(np.float64)


def write_ppm(path, rgb):
    pixels = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    path.write_bytes(b"P6\n%d %d\n255\n" % (SIDE, SIDE) + pixels.tobytes())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in (("scene", scene), ("blocks", blocks), ("noise", noise)):
        write_ppm(folder / f"{name}.ppm", make())
        print(folder / f"{name}.ppm")


if __name__ == "__main__":
    main()
