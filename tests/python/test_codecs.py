"""The module's sweep with other codecs gives the rows of the twin's sweep.csv with --codecs."""

import csv
import json
import math

import numpy as np
import pytest
from skimage.metrics import structural_similarity
import wavebench
from conftest import SAMPLES, twin, twin_message

CODECS = "wavebench,jpeg,jpeg2000,webp"


def typed(row):
    """A CSV row with its numbers read; an empty threshold, count or setting is None."""
    def value(key, text):
        if key in ("picture", "codec"):
            return text
        if key.startswith(("threshold_", "count_")) or key == "setting":
            return int(text) if text else None
        return float(text)
    return {key: value(key, text) for key, text in row.items()}


def same(a, b):
    return a == b or (isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b))


def test_rows_same_as_twin(tmp_path):
    pictures = [SAMPLES / "gradient.png", SAMPLES / "small-48x40.ppm"]
    process = twin("sweep", *pictures, "--thresholds", "0,16", "--codecs", CODECS, "--out", tmp_path)
    assert process.returncode == 0, process.stderr
    with open(tmp_path / "sweep.csv", newline="", encoding="utf-8") as table:
        expected = [typed(row) for row in csv.DictReader(table)]
    rows = wavebench.sweep(pictures, thresholds=[0, 16], codecs=CODECS.split(","))
    assert len(rows) == len(expected) == 2 * (2 + 8 + 7 + 8)
    assert list(rows[0]) == list(expected[0])
    assert list(rows[0])[-6:] == ["file_bytes", "file_bits_per_pixel", "file_psnr_overall",
                                  "file_ssim", "codec", "setting"]
    for got, want in zip(rows, expected):
        assert all(same(got[key], want[key]) for key in want), (got, want)
    assert {row["codec"] for row in rows} == set(CODECS.split(","))
    jpeg = [row for row in rows if row["codec"] == "jpeg"]
    assert all(row["threshold_y"] is None and isinstance(row["setting"], int) for row in jpeg)


def test_default_has_no_file_columns():
    [row] = wavebench.sweep(SAMPLES / "gradient.png", thresholds=[4])
    assert "codec" not in row and "file_bytes" not in row


@pytest.mark.parametrize("codecs", [["gif"], "jpeg,jpeg"])
def test_bad_codecs_as_twin(tmp_path, codecs):
    with pytest.raises(ValueError) as raised:
        wavebench.sweep(SAMPLES / "gradient.png", codecs=codecs)
    text = codecs if isinstance(codecs, str) else ",".join(codecs)
    assert str(raised.value) == twin_message(
        twin("sweep", SAMPLES / "gradient.png", "--codecs", text, "--out", tmp_path))


def rgb(words):
    """Colour words (0x00BBGGRR) as an H x W x 3 array of levels."""
    return np.stack([(words >> shift) & 0xFF for shift in (0, 8, 16)], axis=-1).astype(np.float64)


@pytest.mark.parametrize("name", ["colours.jpg", "small-48x40.ppm"])
def test_file_ssim_is_scikit_images_of_the_decoded_file(tmp_path, name):
    """file_ssim is the SSIM of what the coefficient file decodes to, not of the unrounded
    planes: scikit-image's (Gaussian, sigma 1.5, no sample covariance, range 255, mean of R,
    G, B) over the compared corner, from the panes encode and decode write."""
    picture = SAMPLES / name
    assert twin(picture, "load", "--out", tmp_path / "source").returncode == 0
    assert twin("encode", picture, "--out", tmp_path / "file.wbc").returncode == 0
    assert twin("decode", tmp_path / "file.wbc", "--out", tmp_path / "decoded").returncode == 0
    [row] = wavebench.sweep(picture, thresholds_cr=[10], thresholds_y=[5], thresholds_cb=[10],
                            codecs=["wavebench"])
    h, w = int(row["picture_height"]), int(row["picture_width"])
    h, w = min(h, 128), min(w, 128)
    source = rgb(np.load(tmp_path / "source" / "Picture1.npy"))[:h, :w]
    decoded = rgb(np.load(tmp_path / "decoded" / "PictureF.npy"))[:h, :w]
    want = structural_similarity(source, decoded, channel_axis=-1, gaussian_weights=True,
                                 sigma=1.5, use_sample_covariance=False, data_range=255)
    assert row["file_ssim"] == pytest.approx(want, abs=1e-9)
    assert row["file_ssim"] != row["ssim"]


def numpy_bd(reference, curve):
    """Bjøntegaard's BD-rate (%) and BD-PSNR (dB) by numpy's polyfit and polyint, each
    curve first cut to its front (finite, positive rate, PSNR above every cheaper point)."""
    def front(points):
        points = sorted(((r, p) for r, p in points if r > 0 and math.isfinite(p)),
                        key=lambda rp: (rp[0], -rp[1]))
        kept = []
        for r, p in points:
            if not kept or p > kept[-1][1]:
                kept.append((r, p))
        return np.array(kept)

    a, b = front(reference), front(curve)
    if len(a) < 4 or len(b) < 4:
        return None, None

    def mean_gap(xa, ya, xb, yb):
        low, high = max(xa.min(), xb.min()), min(xa.max(), xb.max())
        if not high > low:
            return None
        ia, ib = np.polyint(np.polyfit(xa, ya, 3)), np.polyint(np.polyfit(xb, yb, 3))
        return ((np.polyval(ib, high) - np.polyval(ib, low))
                - (np.polyval(ia, high) - np.polyval(ia, low))) / (high - low)

    la, lb = np.log10(a[:, 0]), np.log10(b[:, 0])
    bd_psnr = mean_gap(la, a[:, 1], lb, b[:, 1])
    log_gap = mean_gap(a[:, 1], la, b[:, 1], lb)
    return (None if log_gap is None else 100 * (10 ** log_gap - 1)), bd_psnr


def test_summary_bd_figures_match_numpy(tmp_path):
    """sweep.json's summary: every codec's curve per picture and in mean, and its BD-rate and
    BD-PSNR against the reference, each as numpy computes it from sweep.csv's rows."""
    process = twin("sweep", SAMPLES, "--codecs", CODECS, "--reference", "jpeg", "--out", tmp_path)
    assert process.returncode == 0, process.stderr
    with open(tmp_path / "sweep.csv", newline="", encoding="utf-8") as table:
        rows = [typed(row) for row in csv.DictReader(table)]
    with open(tmp_path / "sweep.json", encoding="utf-8") as record:
        summary = json.load(record)["summary"]
    assert summary["reference"] == "jpeg"
    curves = {}
    for row in rows:
        curves.setdefault(row["codec"], {}).setdefault(row["picture"], []).append(
            (row["file_bits_per_pixel"], row["file_psnr_overall"]))
    assert [c["codec"] for c in summary["codecs"]] == CODECS.split(",")
    checked = 0
    for codec in summary["codecs"]:
        for picture in codec["pictures"]:
            want = numpy_bd(curves["jpeg"][picture["file"]], curves[codec["codec"]][picture["file"]])
            got = (picture["bd_rate_percent"], picture["bd_psnr_db"])
            assert len(picture["points"]) == len(curves[codec["codec"]][picture["file"]])
            for w, g in zip(want, got):
                assert (w is None and g is None) or g == pytest.approx(w, rel=1e-7, abs=1e-7)
            checked += want[0] is not None
        # The mean curve: setting by setting, the mean rate and the mean PSNR.
        by_setting = {}
        for picture in codec["pictures"]:
            for point in picture["points"]:
                by_setting.setdefault(point["setting"], []).append(point)
        for point in codec["mean"]["points"]:
            group = by_setting[point["setting"]]
            assert point["bits_per_pixel"] == pytest.approx(
                sum(p["bits_per_pixel"] for p in group) / len(group))
            psnrs = [summary["exact_psnr_in_mean"] if p.get("exact") else p["psnr"] for p in group]
            assert point["psnr"] == pytest.approx(sum(psnrs) / len(psnrs))
    assert checked > 20
