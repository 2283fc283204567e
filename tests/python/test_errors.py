"""Refusals: the twin's messages as Python exceptions, and nothing changed by a refused call."""

import copy
import math
import os
import pickle
import pydoc
import random
import struct
import zlib

import numpy as np
import pytest
import wavebench
from conftest import PANES, SAMPLE_FILES, SAMPLES, same_bits, twin, twin_message


def snapshot(wb):
    return dict(wb.fields), {name: wb.panes[name] for name in PANES}, wb.planes["WaveY"]


def assert_unchanged(wb, before):
    fields, panes, plane = snapshot(wb)
    assert fields == before[0]
    assert all(same_bits(panes[name], before[1][name]) for name in PANES)
    assert same_bits(plane, before[2])


@pytest.fixture
def worked():
    """A workbench after a whole cycle, so a refused call has something to spoil."""
    wb = wavebench.Workbench()
    wb.run(picture=SAMPLES / "colours.jpg")
    return wb


def bad_files(folder):
    cut_jpeg = (SAMPLES / "colours.jpg").read_bytes()
    cut_png = (SAMPLES / "gradient.png").read_bytes()
    files = {
        "missing": (folder / "nothing-here.png", None),
        "folder": (folder / "a-folder", None),
        "not_readable": (folder / "empty.png", b""),
        "not_a_picture": (folder / "notes.png", b"just some text, no picture\n"),
        "damaged": (folder / "cut.jpg", cut_jpeg[: len(cut_jpeg) // 2]),
    }
    files["folder"][0].mkdir()
    for path, data in files.values():
        if data is not None:
            path.write_bytes(data)
    files["damaged_png"] = (folder / "cut.png", cut_png[: len(cut_png) // 2])
    files["damaged_png"][0].write_bytes(files["damaged_png"][1])
    return {kind: path for kind, (path, _) in files.items()}


@pytest.mark.parametrize("kind", ["missing", "folder", "not_readable", "not_a_picture", "damaged",
                                  "damaged_png"])
def test_load_error_as_twin(worked, tmp_path, kind):
    path = bad_files(tmp_path)[kind]
    before = snapshot(worked)
    with pytest.raises(wavebench.PictureLoadError) as raised:
        worked.load(path)
    assert isinstance(raised.value, OSError)
    assert str(raised.value) == twin_message(twin(path, "--out", tmp_path / "out"))
    assert raised.value.reason == kind.replace("_png", "")
    assert raised.value.path == str(path)
    assert_unchanged(worked, before)
    with pytest.raises(wavebench.PictureLoadError):
        worked.run("load split", picture=path)
    assert_unchanged(worked, before)


def png_of(header, *chunks):
    """A PNG of the given IHDR fields and (type, data) chunks, every checksum right."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    body = b"".join(chunk(kind, data) for kind, data in chunks)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", *header)) + body +
            chunk(b"IEND", b""))


QUIET_DAMAGE = {
    # libpng's default handler prints its errors when Qt's reader is the one to meet them.
    "unknown_critical_chunk.png": png_of((8, 8, 8, 0, 0, 0, 0), (b"ILAT", b"x"),
                                         (b"IDAT", zlib.compress(bytes(72)))),
    "interlaced_bad_data.png": png_of((8, 8, 8, 0, 0, 0, 1), (b"IDAT", b"\x78\x9c" + bytes(30))),
    "sixteen_bits_bad_data.png": png_of((8, 8, 16, 0, 0, 0, 0), (b"IDAT", b"\x78\x9c\xff" * 9)),
    # libtiff's default handlers print every error and warning.
    "directory_beyond_the_end.tiff": b"II*\x00" + struct.pack("<I", 100000) + bytes(20),
}


@pytest.mark.parametrize("name", sorted(QUIET_DAMAGE))
def test_decoders_print_nothing(capfd, tmp_path, name):
    path = tmp_path / name
    path.write_bytes(QUIET_DAMAGE[name])
    capfd.readouterr()
    with pytest.raises(wavebench.PictureLoadError) as raised:
        wavebench.Workbench().load(path)
    assert raised.value.reason == "damaged"
    assert capfd.readouterr().err == ""


def test_missing_name_that_is_no_utf8(worked, tmp_path):
    # The path and the message keep the name's bytes, as surrogate escapes.
    raw = os.path.join(os.fsencode(tmp_path), b"\xff\xfe.png")
    before = snapshot(worked)
    with pytest.raises(wavebench.PictureLoadError) as raised:
        worked.load(raw)
    assert raised.value.path == os.fsdecode(raw)
    assert str(raised.value) == f'Cannot load "{os.fsdecode(raw)}": no such file'
    assert raised.value.reason == "missing"
    assert_unchanged(worked, before)


@pytest.mark.parametrize("steps", [["splt"], ["load", "Foo=1"], ["transform", "restor"],
                                   ["pogry=3"], ["PogrY"]],
                         ids=["unknown_step", "unknown_field", "late_typo", "field_case",
                              "field_alone"])
def test_bad_step_as_twin(worked, tmp_path, steps):
    before = snapshot(worked)
    with pytest.raises(ValueError) as raised:
        worked.run(steps)
    assert str(raised.value) == twin_message(twin(SAMPLE_FILES[0], *steps, "--out", tmp_path))
    assert_unchanged(worked, before)


def test_control_characters_escaped():
    # The message shows the step as the twin's parser escapes it; the terminal escaping
    # the twin adds on stderr is not the module's business.
    with pytest.raises(ValueError) as raised:
        wavebench.Workbench().run(["load\x1b[2J"])
    assert str(raised.value).startswith('unknown step "load\\x1B[2J"')


def test_null_byte_in_file_name(worked):
    before = snapshot(worked)
    for call in [lambda: worked.load("samples/colours.jpg\0x"),
                 lambda: worked.run(picture=b"a\0"), lambda: wavebench.sweep(["a\0"])]:
        with pytest.raises(ValueError, match="embedded null byte"):
            call()
    assert_unchanged(worked, before)


def test_load_step_needs_a_picture():
    wb = wavebench.Workbench()
    with pytest.raises(ValueError, match="none was given"):
        wb.run("load split")
    assert wb.run("split clear") == ["split", "clear"]


@pytest.mark.parametrize("steps, error", [(3, TypeError), ([b"split", 4], TypeError),
                                          (["split", None], TypeError)])
def test_steps_of_wrong_type(worked, steps, error):
    before = snapshot(worked)
    with pytest.raises(error):
        worked.run(steps)
    assert_unchanged(worked, before)


def test_fields_mapping():
    wb = wavebench.Workbench()
    assert list(wb.fields) == ["PogrCr", "CountCr", "PogrY", "CountY", "PogrCb", "CountCb"]
    assert dict(wb.fields) == {"PogrCr": "10", "CountCr": "4", "PogrY": "5", "CountY": "5",
                               "PogrCb": "10", "CountCb": "4"}
    assert "PogrY" in wb.fields and "Pogr" not in wb.fields and 3 not in wb.fields
    for key in ["Pogr", "pogry", "PogrY=", 3, None]:
        with pytest.raises(KeyError):
            wb.fields[key]
        with pytest.raises(KeyError):
            wb.fields[key] = "1"
    for value in [5, 2.5, None, ["1"]]:
        with pytest.raises(TypeError):
            wb.fields["PogrY"] = value
    assert wb.fields["PogrY"] == "5"


def test_count_corrected_in_field():
    wb = wavebench.Workbench()
    wb.fields["CountY"] = "12"
    wb.fields["CountCr"] = "-3"
    wb.fields["CountCb"] = "4,9"
    wb.transform()
    assert (wb.fields["CountCr"], wb.fields["CountY"], wb.fields["CountCb"]) == ("1", "7", "4,9")


def test_level_count_constants_are_the_workbench_own():
    # What the constants say is what the fields and a sweep do: a fresh workbench starts at
    # DEFAULT_COUNTS, a transform corrects a count into LEVEL_COUNTS, a sweep runs
    # DEFAULT_COUNTS unless told otherwise and refuses a count out of LEVEL_COUNTS.
    wb = wavebench.Workbench()
    counts = ["CountCr", "CountY", "CountCb"]
    assert tuple(int(wb.fields[name]) for name in counts) == wavebench.DEFAULT_COUNTS
    wb.fields["CountCr"] = str(wavebench.LEVEL_COUNTS.start - 1)
    wb.fields["CountY"] = str(wavebench.LEVEL_COUNTS.stop)
    wb.transform()
    assert (wb.fields["CountCr"], wb.fields["CountY"]) == (str(wavebench.LEVEL_COUNTS[0]),
                                                           str(wavebench.LEVEL_COUNTS[-1]))
    _, grid = wavebench.sweep_plan(SAMPLES / "colours.jpg", thresholds=[0])
    assert [setting[1] for setting in grid] == [wavebench.DEFAULT_COUNTS]
    for count in [wavebench.LEVEL_COUNTS.start - 1, wavebench.LEVEL_COUNTS.stop]:
        with pytest.raises(ValueError):
            wavebench.sweep_plan(SAMPLES / "colours.jpg", counts=(4, count, 4))


def test_views_outlive_workbench():
    wb = wavebench.Workbench()
    fields, panes = wb.fields, wb.panes
    del wb
    fields["PogrY"] = "1"
    assert fields["PogrY"] == "1"
    assert panes["Picture1"].shape == (128, 128)


@pytest.mark.parametrize("key", ["Picture7", "WaveY", "", 0])
def test_unknown_pane(key):
    wb = wavebench.Workbench()
    with pytest.raises(KeyError):
        wb.panes[key]
    with pytest.raises(KeyError):
        wb.shown[key]
    with pytest.raises(KeyError):
        wb.planes["PictureF" if key == "WaveY" else key]


def test_documented():
    undocumented = [
        name for name in ["Workbench", "Fields", "Panes", "ShownPanes", "Planes",
                          "PictureLoadError", "SkippedPictureWarning", "sweep"]
        if not getattr(wavebench, name).__doc__
    ]
    undocumented += [
        f"Workbench.{name}" for name in ["load", "load_array", "split", "ycbcr", "transform",
                                         "restore", "clear", "run", "fields", "panes", "shown",
                                         "planes", "figures"]
        if not getattr(wavebench.Workbench, name).__doc__
    ]
    assert undocumented == []
    assert "wb.run(\"split ycbcr transform restore\")" in pydoc.render_doc(wavebench)


def test_random_steps_never_crash():
    # Random step lists over hostile field texts: each run returns the report or raises
    # ValueError, and the interpreter survives. WAVEBENCH_SEED replays a failure.
    seed = int(os.environ.get("WAVEBENCH_SEED", random.randrange(2**32)))
    print(f"WAVEBENCH_SEED={seed}")
    rng = random.Random(seed)
    texts = ["", "0", "-0", "7", "8", "-1", "1e9", "99999999999999999999", "nan", "inf", "2,5",
             " \t3", "3.5.5", "-32769", "32768", "\x00", "\udcff", "9" * 400, "Pogr"]
    words = ["load", "split", "ycbcr", "transform", "restore", "clear", "splt", "PogrY", "=3"]
    fields = ["PogrCr", "CountCr", "PogrY", "CountY", "PogrCb", "CountCb"]
    wb = wavebench.Workbench()
    wb.load_array(np.random.default_rng(seed).integers(0, 256, (128, 96, 4), np.uint8))
    for _ in range(300):
        steps = [rng.choice(words) if rng.random() < 0.6 else
                 f"{rng.choice(fields)}={rng.choice(texts)}" for _ in range(rng.randint(0, 6))]
        try:
            # A line per step at least; transform and restore add the settings they used
            # and the quality figures.
            assert len(wb.run(steps)) >= len(steps)
        except ValueError:
            assert any(step in ("splt", "PogrY", "=3") for step in steps)
        figures = wb.figures()
        gaps = wb.figure_gaps()
        for c in ("cr", "y", "cb"):
            share = figures[f"zeroed_{c}"]
            # A share, or NaN with the reason there is none.
            assert 0 <= share <= 1 or (math.isnan(share) and f"zeroed_{c}" in gaps)


def test_objects_without_their_cpp_part_refused():
    # __new__ without __init__ makes an object whose C++ part was never built, and a method
    # called on another object has none: each call raises TypeError instead of reading
    # memory that holds nothing.
    blank = {name: getattr(wavebench, name).__new__(getattr(wavebench, name))
             for name in ["Workbench", "Fields", "Panes", "ShownPanes", "Planes"]}
    calls = {
        "run": lambda: blank["Workbench"].run(),
        "load_array": lambda: blank["Workbench"].load_array(np.zeros((2, 2, 3), np.uint8)),
        "split": lambda: blank["Workbench"].split(),
        "fields": lambda: blank["Workbench"].fields,
        "figures": lambda: blank["Workbench"].figures(),
        "pickle": lambda: pickle.dumps(blank["Workbench"]),
        "deepcopy": lambda: copy.deepcopy(blank["Workbench"]),
        "field": lambda: blank["Fields"]["PogrY"],
        "set_field": lambda: blank["Fields"].__setitem__("PogrY", "1"),
        "fields_repr": lambda: repr(blank["Fields"]),
        "pane": lambda: blank["Panes"]["Picture1"],
        "shown_items": lambda: blank["ShownPanes"].items(),
        "plane_values": lambda: blank["Planes"].values(),
    }
    for name, call in calls.items():
        with pytest.raises(TypeError, match="never set up"):
            call()
    with pytest.raises(TypeError, match="a method of wavebench.Workbench called on int"):
        wavebench.Workbench.run(42)
