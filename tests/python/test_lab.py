"""The codec lab from Python: its files are the twin's, byte for byte, and so are its sweep rows."""

import csv
import math

import numpy as np
import pytest
import wavebench
from conftest import SAMPLES, twin

BEST = "quant=deadzone,weights=on,wavelet=97,colour=full"


def same(a, b):
    return a == b or (isinstance(a, float) and isinstance(b, float) and math.isnan(a)
                      and math.isnan(b))


@pytest.mark.parametrize("picture, config", [
    ("colours.jpg", BEST + ",rate=1bpp"),
    ("small-48x40.ppm", "wavelet=53,quant=deadzone,step=6,colour=full420"),
    ("large-300x200.jpg", "levels=3"),
])
def test_round_trip_is_the_twins(tmp_path, picture, config):
    file = tmp_path / "lab.wblb"
    process = twin("encode", SAMPLES / picture, "--lab", config, "--out", file)
    assert process.returncode == 0, process.stderr
    data = wavebench.lab_encode(SAMPLES / picture, config)
    assert data == file.read_bytes()

    decoded, held = wavebench.lab_decode(data)
    process = twin("decode", file, "--out", tmp_path / "decoded")
    assert process.returncode == 0, process.stderr
    assert (tmp_path / "decoded" / "lab.txt").read_text() == held + "\n"
    words = np.load(tmp_path / "decoded" / "PictureF.npy")
    assert decoded.dtype == np.uint8 and decoded.shape == words.shape + (3,)
    rgb = np.stack([words & 0xFF, (words >> 8) & 0xFF, (words >> 16) & 0xFF], axis=-1)
    assert np.array_equal(decoded, rgb)


def test_an_array_codes_as_its_picture_file():
    # The twin's PictureF of a lossless configuration is no source to compare with; the
    # picture's own levels are: an array of them codes to the file's very bytes.
    wb = wavebench.Workbench()
    wb.load(SAMPLES / "texture.bmp")
    levels = wb.shown["Picture1"]
    config = BEST + ",rate=0.5bpp"
    assert wavebench.lab_encode(levels, config) == wavebench.lab_encode(SAMPLES / "texture.bmp", config)
    assert wavebench.lab_encode(levels / 255.0, config) == wavebench.lab_encode(levels, config)


def test_refusals():
    good = wavebench.lab_encode(SAMPLES / "texture.bmp", BEST)
    for damaged, reason in [(good[:20], "ends inside its header"),
                            (good[:-1], "checksum"),
                            (b"WBLB" + bytes(1) + good[5:], "version 0"),
                            (good[:30] + bytes([good[30] ^ 1]) + good[31:], "checksum"),
                            (b"", "")]:
        with pytest.raises(ValueError, match="the lab file is refused: .*" + reason):
            wavebench.lab_decode(damaged)
    with pytest.raises(ValueError, match="wavelet: '99' is not one of"):
        wavebench.lab_encode(SAMPLES / "texture.bmp", "wavelet=99")
    with pytest.raises(ValueError, match="scale must be 1 or 255"):
        wavebench.lab_encode(np.zeros((8, 8, 3)), BEST, scale=2)
    with pytest.raises(wavebench.PictureLoadError):
        wavebench.lab_encode(SAMPLES / "none.png", BEST)
    with pytest.raises(TypeError):
        wavebench.lab_decode("WBLB")


def test_sweep_rows_are_the_twins(tmp_path):
    pictures = [SAMPLES / "gradient.png", SAMPLES / "small-48x40.ppm"]
    configs = [BEST, "wavelet=53,quant=deadzone,step=12"]
    process = twin("sweep", *pictures, "--codecs", "lab,jpeg2000", "--lab", configs[0], "--lab",
                   configs[1], "--lab-points", "0.5bpp,2bpp", "--out", tmp_path)
    assert process.returncode == 0, process.stderr
    with open(tmp_path / "sweep.csv", newline="", encoding="utf-8") as table:
        expected = list(csv.DictReader(table))
    rows = wavebench.sweep(pictures, codecs=["lab", "jpeg2000"], lab=configs,
                           lab_points=["0.5bpp", "2bpp"])
    assert len(rows) == len(expected) == 2 * (2 + 1 + 7)
    for got, want in zip(rows, expected):
        assert got["codec"] == want["codec"]
        assert str(got["setting"]) == want["setting"]
        assert got["file_bytes"] == float(want["file_bytes"])
        assert got["file_psnr_overall"] == float(want["file_psnr_overall"])
    lab_rows = [row for row in rows if row["codec"] == "lab"]
    assert [row["setting"] for row in lab_rows[:3]] == [BEST + ",rate=0.5bpp", BEST + ",rate=2bpp",
                                                       configs[1]]
    for row in lab_rows:
        data = wavebench.lab_encode(row["picture"], row["setting"])
        assert row["file_bytes"] == len(data)

    # The plan's lab settings are (configuration, point) pairs; sweep_picture runs them alike.
    files, grid = wavebench.sweep_plan(pictures, codecs="lab", lab=BEST, lab_points="1bpp,4")
    assert [setting[2:4] for setting in grid] == [("lab", (BEST, "rate=1bpp")),
                                                  ("lab", (BEST, "step=4"))]
    picture_rows, skipped = wavebench.sweep_picture(files[0], grid)
    assert skipped is None
    whole = wavebench.sweep(files[0], codecs="lab", lab=BEST, lab_points="1bpp,4")
    assert len(picture_rows) == len(whole) == 2
    for got, want in zip(picture_rows, whole):
        assert all(same(got[key], want[key]) for key in want), (got, want)
    with pytest.raises(ValueError, match="add lab to --codecs"):
        wavebench.sweep(pictures, lab=BEST)
