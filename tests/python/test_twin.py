"""The module and the twin, two front ends over one core, give the same bits."""

import os
import pathlib
import shutil

import numpy as np
import pytest
import wavebench
from conftest import PANES, PLANES, SAMPLE_FILES, SAMPLES, same_bits, twin_run

CYCLE = ["load", "split", "ycbcr", "transform", "restore"]

# name, steps as the twin takes them
CASES = [
    ("cycle", CYCLE),
    ("comma_and_count", ["PogrY=2,5", "CountCr=3", *CYCLE]),
    ("counts_corrected", ["CountY=9", "CountCb=0", "PogrCr=-4", *CYCLE]),
    ("empty_and_tie", ["PogrY=", "CountY=2.5", "PogrCb= 7x", *CYCLE]),
    ("restore_after_clear", ["load", "split", "ycbcr", "transform", "clear", "restore"]),
    ("twice", [*CYCLE, "CountY=1", "transform", "restore"]),
]


@pytest.mark.parametrize("steps", [c[1] for c in CASES], ids=[c[0] for c in CASES])
@pytest.mark.parametrize("picture", SAMPLE_FILES, ids=lambda p: p.name)
def test_same_as_twin(out, picture, steps):
    expected = twin_run(out, picture, steps)
    wb = wavebench.Workbench()
    report = wb.run(steps, picture=picture)
    assert report == expected.report
    assert dict(wb.fields) == expected.fields
    for name in PANES:
        assert same_bits(wb.panes[name], expected.panes[name]), name
    for name in PLANES:
        assert same_bits(wb.planes[name], expected.planes[name]), name


def test_methods_same_as_twin(out):
    picture = SAMPLE_FILES[0]
    expected = twin_run(out, picture, ["CountY=3", *CYCLE])
    wb = wavebench.Workbench()
    wb.fields["CountY"] = "3"
    wb.load(picture)
    wb.split()
    wb.ycbcr()
    wb.transform()
    wb.restore()
    for name in PANES:
        assert same_bits(wb.panes[name], expected.panes[name]), name
    for name in PLANES:
        assert same_bits(wb.planes[name], expected.planes[name]), name


@pytest.mark.parametrize("picture", SAMPLE_FILES[:3], ids=lambda p: p.name)
def test_shown_same_as_twin_pictures(out, picture):
    image = pytest.importorskip("PIL.Image")
    twin_run(out, picture, CYCLE)
    wb = wavebench.Workbench()
    wb.run(picture=picture)
    for name in PANES:
        with image.open(out / f"{name}.png") as png:
            assert same_bits(wb.shown[name], np.asarray(png.convert("RGB"))), name


def test_text_bytes_as_typed(out):
    # A field's text keeps bytes that are not UTF-8, as the twin's argument does.
    picture = SAMPLE_FILES[0]
    expected = twin_run(out, picture, [b"PogrY=3\xff", *CYCLE])
    wb = wavebench.Workbench()
    wb.fields["PogrY"] = b"3\xff"
    assert wb.fields["PogrY"] == "3\udcff"
    wb.fields["PogrY"] = wb.fields["PogrY"]
    wb.run(picture=picture)
    assert dict(wb.fields) == expected.fields
    assert same_bits(wb.planes["WaveY"], expected.planes["WaveY"])


# A file name as os.fsencode gives it (bytes) and the two texts that stand for those bytes.
PATH_FORMS = [("bytes", lambda raw: raw), ("str", os.fsdecode),
              ("path", lambda raw: pathlib.Path(os.fsdecode(raw)))]


@pytest.mark.parametrize("form", [f[1] for f in PATH_FORMS], ids=[f[0] for f in PATH_FORMS])
def test_name_that_is_no_utf8(tmp_path, out, form):
    # Latin-1 bytes of "ÿþ", which are no UTF-8; a str holds them as surrogate escapes.
    raw = os.path.join(os.fsencode(tmp_path), b"\xff\xfe.png")
    shutil.copyfile(SAMPLES / "colours.jpg", raw)
    expected = twin_run(out, raw, CYCLE)
    wb = wavebench.Workbench()
    wb.load(form(raw))
    assert same_bits(wb.panes["Picture1"], expected.panes["Picture1"])
    assert wb.run(picture=form(raw)) == expected.report
    assert same_bits(wb.panes["PictureF"], expected.panes["PictureF"])


@pytest.mark.parametrize("region, option", [("centre", "centre"), ((200, 10), "200,10")])
def test_region_same_as_twin(out, region, option):
    picture = SAMPLES / "large-300x200.jpg"
    expected = twin_run(out, picture, ["--region", option])
    wb = wavebench.Workbench()
    assert wb.run(picture=picture, region=region) == expected.report
    for name in PANES:
        assert same_bits(wb.panes[name], expected.panes[name]), name
    loaded = wavebench.Workbench()
    loaded.load(picture, region=region)
    assert same_bits(loaded.panes["Picture1"], expected.panes["Picture1"])
    with pytest.raises(ValueError):
        wb.run(picture=np.zeros((4, 4, 3), np.uint8), region=region)
    with pytest.raises(ValueError, match="--region|region"):
        wb.load(picture, region="middle")
