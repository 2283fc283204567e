"""The figures a student reads, checked against counts of our own from the planes: the
threshold's share of dropped coefficients and of kept energy, the area PSNR compares, and
the states in which there is nothing to compare."""

import math
import os
import random

import numpy as np
import pytest
import wavebench
from conftest import SAMPLE_FILES

CHANNELS = [("cr", "WaveCr", "PogrCr", "CountCr"), ("y", "WaveY", "PogrY", "CountY"),
            ("cb", "WaveCb", "PogrCb", "CountCb")]


def seeded():
    seed = int(os.environ.get("WAVEBENCH_SEED", random.randrange(2**32)))
    print(f"WAVEBENCH_SEED={seed}")
    return np.random.default_rng(seed)


def cycle(picture, fields):
    wb = wavebench.Workbench()
    if isinstance(picture, np.ndarray):
        wb.load_array(picture)
    else:
        wb.load(picture)
    for name, text in fields.items():
        wb.fields[name] = text
    wb.run("split ycbcr transform restore")
    return wb


def pictures():
    rng = seeded()
    arrays = [rng.integers(0, 256, (70, 46, 3), np.uint8),
              np.repeat(rng.integers(0, 256, (1, 128, 3), np.uint8), 128, axis=0)]
    return [path for path in SAMPLE_FILES if path.suffix != ".txt"] + arrays


@pytest.mark.parametrize("picture", pictures(), ids=lambda p: getattr(p, "name", "array"))
def test_threshold_figures_match_an_independent_count(picture):
    # The same picture transformed at threshold 0 gives, position by position, the values
    # the real threshold was compared with.
    fields = {"PogrCr": "7", "PogrY": "3", "PogrCb": "12", "CountCr": "3", "CountY": "5",
              "CountCb": "7"}
    wb = cycle(picture, fields)
    unthresholded = cycle(picture, {**fields, "PogrCr": "0", "PogrY": "0", "PogrCb": "0"})
    figures = wb.figures()
    dropped_all = details_all = 0
    energy_before_all = energy_kept_all = 0.0
    for suffix, plane, _, count_field in CHANNELS:
        after = wb.planes[plane][:128, :128].astype(np.float64)
        before = unthresholded.planes[plane][:128, :128].astype(np.float64)
        detail = np.ones((128, 128), bool)
        corner = 128 >> int(fields[count_field])
        detail[:corner, :corner] = False
        dropped = int(np.count_nonzero((before != 0) & (after == 0) & detail))
        zeroed = int(np.count_nonzero((after == 0) & detail))
        details = int(np.count_nonzero(detail))
        energy_before = float(np.sum(before[detail] ** 2))
        energy_kept = float(np.sum(after[detail] ** 2))
        assert figures[f"dropped_{suffix}"] == dropped / details
        assert figures[f"zeroed_{suffix}"] == zeroed / details
        kept = energy_kept / energy_before if energy_before else 1.0
        assert figures[f"energy_kept_{suffix}"] == pytest.approx(kept, rel=1e-12)
        dropped_all += dropped
        details_all += details
        energy_before_all += energy_before
        energy_kept_all += energy_kept
    assert figures["dropped_overall"] == dropped_all / details_all
    assert figures["energy_kept_overall"] == pytest.approx(energy_kept_all / energy_before_all,
                                                           rel=1e-12)


def test_typed_fields_change_no_figure():
    texture = next(path for path in SAMPLE_FILES if path.name.startswith("texture"))
    wb = cycle(texture, {})
    figures = wb.figures()
    wb.fields["PogrY"] = "0"
    wb.fields["CountCb"] = "1"
    assert wb.figures() == figures


def test_small_picture_compared_over_its_own_pixels():
    noise = seeded().integers(0, 256, (16, 16, 3), np.uint8)
    wb = cycle(noise, {})
    source = wb.shown["Picture1"][:16, :16].astype(np.float64)
    rebuilt = wb.shown["PictureF"][:16, :16].astype(np.float64)
    own = 10 * math.log10(255**2 / np.mean((source - rebuilt) ** 2))
    figures = wb.figures()
    assert figures["psnr_overall"] == pytest.approx(own, rel=1e-12)
    assert (figures["picture_width"], figures["picture_height"]) == (16, 16)
    assert figures["compared_pixels"] == 256


def test_nothing_to_compare_says_why():
    wb = wavebench.Workbench()
    wb.load_array(seeded().integers(0, 256, (128, 128, 3), np.uint8))
    figures = wb.figures()
    assert math.isnan(figures["psnr_overall"]) and math.isnan(figures["ssim"])
    assert "psnr_overall" in wb.figure_gaps()
    wb.run("split ycbcr transform restore transform")
    figures = wb.figures()
    assert math.isnan(figures["psnr_overall"])
    assert wb.figure_gaps()["psnr_overall"] == "no restore since the last transform"
    assert 0 <= figures["dropped_overall"] <= 1
    assert "dropped_overall" not in wb.figure_gaps()


SETTINGS = ["threshold_cr", "threshold_y", "threshold_cb", "count_cr", "count_y", "count_cb"]


def test_every_figure_is_described():
    wb = wavebench.Workbench()
    figures = wb.figures()
    assert list(figures) == SETTINGS + list(wavebench.FIGURES)
    # Before any transform there are no settings to describe, and figure_gaps says so.
    assert [figures[name] for name in SETTINGS] == [None] * 6
    assert all(wb.figure_gaps()[name] == "no transform has run yet" for name in SETTINGS)
    for name, (unit, meaning) in wavebench.FIGURES.items():
        assert unit and meaning, name


def test_settings_are_the_transforms_not_the_fields():
    # The record of the transform as it ran: a count out of range corrected, a fractional
    # threshold rounded to even, and later typing changes nothing.
    wb = wavebench.Workbench()
    wb.run(["PogrCr=2,5", "PogrY=3.5", "CountY=9", "CountCb=0"],
           picture=SAMPLE_FILES[0])
    wb.run("load split ycbcr transform")
    wb.fields["PogrY"] = "77"
    assert [wb.figures()[name] for name in SETTINGS] == [2, 4, 10, 4, 7, 1]


@pytest.mark.parametrize("settings", [["PogrY=4"], "PogrCr=0 CountY=3", []])
def test_settings_alone_run_the_whole_cycle(settings):
    # As the twin: settings prepare a cycle rather than replace it, so the figures are the
    # spelled-out cycle's, not NaN.
    alone = wavebench.Workbench()
    alone.run(settings, picture=SAMPLE_FILES[0])
    spelled = wavebench.Workbench()
    steps = settings.split() if isinstance(settings, str) else list(settings)
    spelled.run(steps + ["load", "split", "ycbcr", "transform", "restore"],
                picture=SAMPLE_FILES[0])
    assert not math.isnan(alone.figures()["psnr_overall"])
    assert repr(alone.figures()) == repr(spelled.figures())
