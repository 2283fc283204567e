#!/usr/bin/python3
"""Writes the seed inputs of the settings and workbench fuzz targets.

Run from the repository root after changing it: /usr/bin/python3 fuzz/make_step_seeds.py
"""

import pathlib

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"

# Field texts: the documented examples, the edges of the count range and of the 16-bit
# thresholds, and six texts on six lines for the six fields (PogrCr, CountCr, ... CountCb).
SETTINGS = {
    "plain.txt": b"4",
    "fraction.txt": b"2.5",
    "comma.txt": b"2,5",
    "blanks.txt": b" \t 6",
    "negative.txt": b"-3",
    "empty.txt": b"",
    "letters.txt": b"abc",
    "point-first.txt": b".5",
    "point-last.txt": b"5.",
    "sign-alone.txt": b"-",
    "above-seven.txt": b"7.01",
    "six-fields.txt": b"12.5\n1.5\n-4\n2.5\n3abc\n0.99",
    "count-edges.txt": b"0\n7\n-0\n7.0\n9\n1",
    "beyond-16-bits.txt": b"32767.5\n9\n-32768.5\n0\n40000\n-1",
    "beyond-double.txt": b"1" + b"0" * 400,
    "tiny.txt": b"0." + b"0" * 400 + b"1",
    "bytes.txt": b"\xff\xfe\x00\x07" + "Кол-во".encode(),
}

# Workbench: a first byte for the panes (even: 128 x 128; odd: width and height follow),
# then steps: 0 load (width, height, mode, ...), 1 split, 2 ycbcr, 3 transform,
# 4 restore, 5 clear, 6 set a field (field 0..5, length, text).
LOAD_GRADIENT = bytes([0, 128, 128, 1, 3])
CYCLE = bytes([1, 2, 3, 4])


def field(index, text):
    return bytes([6, index, len(text)]) + text


WINDOW = bytes([0])


def panes(width, height):
    return bytes([1, width, height])


WORKBENCH = {
    "cycle.bin": WINDOW + LOAD_GRADIENT + CYCLE,
    "odd-panes.bin": panes(37, 5) + LOAD_GRADIENT + CYCLE + bytes([5, 4]),
    "plane-sized-panes.bin": panes(152, 152) + LOAD_GRADIENT + CYCLE,
    "empty-panes.bin": panes(0, 9) + LOAD_GRADIENT + CYCLE + bytes([5]),
    "cycle-clear-restore.bin": WINDOW + LOAD_GRADIENT + CYCLE + bytes([5, 4, 4]),
    "count-changed.bin": WINDOW + LOAD_GRADIENT + bytes([1, 2, 3]) + field(3, b"4") + bytes([4]),
    "counts-out-of-range.bin": WINDOW + LOAD_GRADIENT + field(1, b"9") + field(5, b"0") + CYCLE,
    "thresholds.bin": WINDOW + LOAD_GRADIENT + field(0, b"-99999") + field(2, b"") + CYCLE,
    "restore-first.bin": WINDOW + bytes([4]),
    "after-clear.bin": WINDOW + bytes([5, 2, 3, 4]),
    "random-words.bin": WINDOW + bytes([0, 144, 144, 3, 0x12, 0x34, 0x56, 0x78]) + CYCLE,
    "tile.bin": WINDOW + bytes([0, 5, 7, 0, 2, 0, 0xFF, 0, 0x10, 0, 0x80, 0x40, 0x20]) + CYCLE,
}

for folder, seeds in (("settings", SETTINGS), ("workbench", WORKBENCH)):
    (ROOT / folder).mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (ROOT / folder / name).write_bytes(data)
