"""The module's sweep gives the rows of the twin's sweep.csv, with the twin's refusals."""

import csv
import math
import os
import pickle
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import warnings

import pytest
import wavebench
from conftest import SAMPLES, twin, twin_message

# The twin's options, and the same as the module's keywords.
GRID = ["--thresholds", "0,8", "--thresholds-y", "4,32", "--counts", "4,5,4", "--counts",
        "2,3,2"]
GRID_KEYWORDS = dict(thresholds=[0, 8], thresholds_y="4,32", counts=[(4, 5, 4), (2, 3, 2)])


def csv_name(text):
    """A picture's name as sweep.csv writes it, in UTF-8 whatever its bytes (\\xHH a byte that
    is no UTF-8, \\\\ a backslash), as the module gives it (os.fsdecode of the bytes)."""
    def byte(match):
        return b"\\" if match[1] == b"\\" else bytes([int(match[1][1:], 16)])
    return os.fsdecode(re.sub(rb"\\(\\|x[0-9A-F]{2})", byte, text.encode()))


def twin_rows(out, *arguments):
    process = twin("sweep", *arguments, "--out", out)
    assert process.returncode in (0, 3), process.stderr
    # Strict UTF-8: any name, whatever its bytes, is valid text there.
    with open(out / "sweep.csv", newline="", encoding="utf-8") as table:
        return [dict(row, picture=csv_name(row["picture"])) for row in csv.DictReader(table)]


def twin_rows_bytes(out, *arguments):
    process = twin("sweep", *arguments, "--thresholds", "0", "--out", out)
    assert process.returncode == 0, process.stderr
    return (out / "sweep.csv").read_bytes()


def typed(row):
    """A CSV row with its numbers read: whole numbers for the setting, floats for the figures
    (the twin writes the shortest text that reads back exactly, "inf" for infinity)."""
    return {key: text if key == "picture" else
            int(text) if key.startswith(("threshold_", "count_")) else float(text)
            for key, text in row.items()}


def test_rows_same_as_twin(out):
    expected = twin_rows(out, SAMPLES, *GRID)
    rows = wavebench.sweep(SAMPLES, **GRID_KEYWORDS)
    assert len(rows) == len(expected) == 7 * 2 * 2 * 2
    assert list(rows[0]) == list(expected[0])  # the columns, in order
    assert rows == [typed(row) for row in expected]
    assert all(type(value) is type(typed(expected[0])[key]) for key, value in rows[0].items())


def test_default_grid_and_threads(out):
    picture = SAMPLES / "texture.bmp"
    expected = twin_rows(out, picture)
    one = wavebench.sweep(picture, jobs=1)
    assert one == [typed(row) for row in expected]
    assert wavebench.sweep([str(picture)], jobs=5) == one


def test_figures_same_as_sweep_row():
    picture = SAMPLES / "edges-text.png"
    [row] = wavebench.sweep(picture, thresholds=[3], thresholds_cb=[40], counts=(2, 6, 3))
    wb = wavebench.Workbench()
    wb.run("PogrCr=3 PogrY=3 PogrCb=40 CountCr=2 CountY=6 CountCb=3", picture=picture)
    wb.run()
    figures = wb.figures()
    # The settings the transform ran with lead, so the figures are the row without its
    # picture, key for key and in the same order.
    del row["picture"]
    assert list(figures.items()) == list(row.items())


# The module's keywords, and the twin's options for the same refusal.
BAD_OPTIONS = {
    "not_a_number": (dict(thresholds="0,x"), ["--thresholds", "0,x"]),
    "float": (dict(thresholds=[1, 2.5]), ["--thresholds", "1,2.5"]),
    "too_large": (dict(thresholds_y=[99999]), ["--thresholds-y", "99999"]),
    "huge_int": (dict(thresholds=[10**30]), ["--thresholds", str(10**30)]),
    "empty_list": (dict(thresholds_cr=[]), ["--thresholds-cr", ""]),
    "two_counts": (dict(counts=(4, 5)), ["--counts", "4,5"]),
    "count_8": (dict(counts=[(4, 5, 4), (4, 8, 4)]), ["--counts", "4,5,4", "--counts", "4,8,4"]),
    "jobs_0": (dict(jobs=0), ["--jobs", "0"]),
}


@pytest.mark.parametrize("name", BAD_OPTIONS)
def test_bad_option_as_twin(tmp_path, name):
    keywords, options = BAD_OPTIONS[name]
    with pytest.raises(ValueError) as raised:
        wavebench.sweep(SAMPLES, **keywords)
    assert str(raised.value) == twin_message(twin("sweep", SAMPLES, *options, "--out", tmp_path))


def test_bad_pictures_as_twin(tmp_path):
    (tmp_path / "empty").mkdir()
    for pictures in [tmp_path / "missing.png", tmp_path / "empty", []]:
        with pytest.raises(ValueError) as raised:
            wavebench.sweep(pictures)
        names = [pictures] if pictures != [] else []
        assert str(raised.value) == twin_message(twin("sweep", *names, "--out", tmp_path / "o"))


@pytest.mark.parametrize("keywords", [dict(thresholds=4), dict(counts=4), dict(pictures=3)])
def test_option_of_wrong_type(keywords):
    with pytest.raises(TypeError):
        wavebench.sweep(keywords.pop("pictures", SAMPLES), **keywords)


def test_unreadable_picture_skipped(tmp_path):
    folder = tmp_path / "pictures"
    folder.mkdir()
    shutil.copy(SAMPLES / "gradient.png", folder / "a.png")
    (folder / "b.png").write_bytes(b"no picture")
    process = twin("sweep", folder, "--thresholds", "5", "--out", tmp_path / "out")
    assert process.returncode == 3
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        rows = wavebench.sweep(folder, thresholds=[5])
    assert [row["picture"] for row in rows] == [str(folder / "a.png")]
    assert [str(w.message) for w in caught] == [twin_message(process)]
    assert caught[0].category is wavebench.SkippedPictureWarning
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(wavebench.SkippedPictureWarning):
            wavebench.sweep(folder, thresholds=[5])


def test_name_that_is_no_utf8(tmp_path, out):
    # Latin-1 bytes of "ÿþ", which are no UTF-8: named (as bytes and as str) and in a folder.
    folder = tmp_path / "pictures"
    folder.mkdir()
    raw = os.path.join(os.fsencode(folder), b"\xff\xfe.png")
    shutil.copyfile(SAMPLES / "colours.jpg", raw)
    shutil.copyfile(SAMPLES / "colours.jpg", folder / "plain.png")
    # sweep.csv is UTF-8 all the same, the bytes escaped.
    assert b"\\xFF\\xFE.png" in twin_rows_bytes(out, raw)
    expected = twin_rows(out, raw, folder, "--thresholds", "0,8")
    for named in [raw, os.fsdecode(raw)]:
        rows = wavebench.sweep([named, folder], thresholds=[0, 8])
        assert rows == [typed(row) for row in expected]
    # The folder's files by the bytes of their names: "p" before 0xFF.
    assert [row["picture"] for row in rows] == [
        os.fsdecode(raw), os.fsdecode(raw), str(folder / "plain.png"), str(folder / "plain.png"),
        os.fsdecode(raw), os.fsdecode(raw)]
    assert [row["psnr_overall"] for row in rows[:2]] == [row["psnr_overall"] for row in rows[2:4]]


def test_lock_released_while_running():
    # A Python thread that wakes every millisecond gets to run in the middle of the sweep
    # only if the sweep lets go of the interpreter's lock; held, it could run only before
    # the sweep starts or after it ends.
    stamps, stop = [], threading.Event()

    def tick():
        while not stop.is_set():
            stamps.append(time.perf_counter())
            time.sleep(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.perf_counter()
        wavebench.sweep(SAMPLES, thresholds=list(range(400)), jobs=2)
        end = time.perf_counter()
    finally:
        stop.set()
        ticker.join()
    assert end - start > 0.1, "too short a sweep to tell"
    assert any(start + 0.03 < stamp < end - 0.03 for stamp in stamps)


def test_interpreter_exits_cleanly():
    # Decoding first on threads that end (the sweep's, a Python thread's) once left Qt's
    # image plugins to be freed twice at exit, in most runs; a few runs catch it.
    script = """if True:
        import threading, wavebench
        loader = threading.Thread(target=lambda: wavebench.Workbench().load(SAMPLES / "colours.jpg"))
        loader.start(); loader.join()
        for _ in range(5):
            wavebench.sweep(SAMPLES, thresholds=[0, 8], jobs=3)
    """
    for _ in range(4):
        process = subprocess.run(
            [sys.executable, "-c", f"import pathlib\nSAMPLES = pathlib.Path({str(SAMPLES)!r})\n"
             + script], capture_output=True, check=False)
        assert process.returncode == 0, process.stderr


def read_sweep_csv(path):
    """docs/python.md's recipe for reading sweep.csv with pandas exactly."""
    pandas = pytest.importorskip("pandas")
    return pandas.read_csv(path, float_precision="round_trip", keep_default_na=False,
                           na_values=dict.fromkeys(wavebench.FIGURES, ["nan"]),
                           dtype={"picture": str, **dict.fromkeys(wavebench.FIGURES, float)})


def test_pandas_reads_sweep_csv_exactly(tmp_path):
    # Names pandas would take for a missing value or a number, a picture too small for the
    # SSIM (NaN figures) and exact rebuilds (infinite PSNR).
    pictures = tmp_path / "pictures"
    pictures.mkdir()
    for name, sample in [("NA", "colours.jpg"), ("1e5", "gradient.png"),
                         ("nan", "small-48x40.ppm")]:
        (pictures / name).write_bytes((SAMPLES / sample).read_bytes())
    tiny = pictures / "tiny.ppm"
    tiny.write_bytes(b"P6 4 3 255\n" + bytes(range(36)))
    process = twin("sweep", pictures, "--thresholds", "0,4,16", "--out", tmp_path / "out")
    assert process.returncode == 0, process.stderr
    table = read_sweep_csv(tmp_path / "out/sweep.csv")
    rows = wavebench.sweep(pictures, thresholds=[0, 4, 16])
    read = table.to_dict("records")
    assert [list(row) for row in read] == [list(row) for row in rows]
    cells = [[pickle.dumps(value) for value in row.values()] for row in rows]
    assert [[pickle.dumps(value) for value in row.values()] for row in read] == cells
    figures = [value for row in rows for value in row.values() if isinstance(value, float)]
    assert any(math.isnan(v) for v in figures) and any(math.isinf(v) for v in figures)


def test_ctrl_c_stops_the_sweep_with_the_rows_so_far(tmp_path):
    # 60 pictures x 600 thresholds: some five seconds of work on two threads, long past the
    # Ctrl-C at one second however fast the rows get.
    for index in range(60):
        shutil.copy(SAMPLES / "colours.jpg", tmp_path / f"p{index:02}.jpg")
    thresholds = list(range(600))
    fired = []

    def ctrl_c():
        fired.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(1.0, ctrl_c)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt) as caught:
            wavebench.sweep(tmp_path, thresholds=thresholds, jobs=2)
        stopped = time.monotonic()
    finally:
        timer.cancel()
    # Long before the sweep's end (a generous bound against a loaded machine; the latency
    # itself is measured apart, not in a test).
    assert fired and stopped - fired[0] < 3.0
    rows = caught.value.rows
    assert 0 < len(rows) < 60 * len(thresholds)
    assert len(rows) % len(thresholds) == 0  # whole pictures only, from the first on
    names = [f"p{index:02}.jpg" for index in range(len(rows) // len(thresholds))]
    assert rows == wavebench.sweep([tmp_path / name for name in names], thresholds=thresholds,
                                   jobs=2)


def test_the_journal_is_the_twins_both_ways(tmp_path, monkeypatch, capfd):
    """sweep(out=) keeps the twin's journal: the twin's --resume completes it to the twin's
    own table, Python resumes the twin's, and a changed picture or a damaged line is seen."""
    monkeypatch.chdir(tmp_path)
    (tmp_path / "pics").mkdir()
    for name in ("colours.jpg", "gradient.png", "edges-text.png"):
        shutil.copy(SAMPLES / name, tmp_path / "pics" / name)
    options = dict(thresholds=[0, 8], counts=[(4, 5, 4), (2, 3, 2)])
    twin_options = ["--thresholds", "0,8", "--counts", "4,5,4", "--counts", "2,3,2"]
    expected = wavebench.sweep("pics", **options)

    assert wavebench.sweep("pics", out="python", **options) == expected
    assert twin("sweep", "pics", *twin_options, "--out", "python", "--resume").returncode == 0
    assert twin("sweep", "pics", *twin_options, "--out", "twin").returncode == 0
    assert (tmp_path / "python/sweep.csv").read_bytes() == \
        (tmp_path / "twin/sweep.csv").read_bytes()
    assert wavebench.sweep("pics", out="twin", resume=True, **options) == expected

    # A picture replaced since: run again, and said so.
    shutil.copy(SAMPLES / "colours.jpg", tmp_path / "pics" / "gradient.png")
    capfd.readouterr()
    changed = wavebench.sweep("pics", out="twin", resume=True, **options)
    assert changed == wavebench.sweep("pics", **options)
    assert 'gradient.png" has changed since its rows were journaled' in capfd.readouterr().err

    journal = tmp_path / "twin" / "sweep.journal"
    text = bytearray(journal.read_bytes())
    text[text.index(b"\nrow\t") + 9] ^= 1
    journal.write_bytes(bytes(text))
    with pytest.raises(ValueError, match=r"is damaged at line \d+ \(its checksum does not match\)"):
        wavebench.sweep("pics", out="twin", resume=True, **options)
    with pytest.raises(ValueError, match="needs out="):
        wavebench.sweep("pics", resume=True, **options)


def test_a_journal_of_real_files_resumes_to_the_same_rows(tmp_path, monkeypatch):
    """Rows read back from the journal are those measured: the lab's setting (a text with
    commas, quoted in sweep.csv) and a name quoted for its comma and quotes come back whole,
    another codec's setting as its number."""
    monkeypatch.chdir(tmp_path)
    (tmp_path / "pics").mkdir()
    shutil.copy(SAMPLES / "gradient.png", tmp_path / "pics" / 'a,"b".png')
    shutil.copy(SAMPLES / "colours.jpg", tmp_path / "pics" / "c.jpg")
    options = dict(thresholds=[0], codecs="wavebench,jpeg,lab", lab_points="1bpp",
                   lab=["quant=deadzone,weights=on,wavelet=97,colour=full",
                        "quant=threshold,weights=off,wavelet=53,colour=full420"])
    measured = wavebench.sweep("pics", out="out", **options)
    resumed = wavebench.sweep("pics", out="out", resume=True, **options)
    assert {row["codec"] for row in resumed} == {"wavebench", "jpeg", "lab"}
    assert [pickle.dumps(list(row.items())) for row in resumed] == \
        [pickle.dumps(list(row.items())) for row in measured]


# region= as the twin's --region: the text, or the pair of numbers as the same text.
REGIONS = [("centre", "centre"), ((100, 40), "100,40"), ("250,150", "250,150")]


@pytest.mark.parametrize("region, option", REGIONS, ids=[r[1] for r in REGIONS])
def test_region_rows_same_as_twin(tmp_path, region, option):
    picture = SAMPLES / "large-300x200.jpg"
    expected = twin_rows(tmp_path, picture, "--thresholds", "0,8,64", "--region", option)
    rows = wavebench.sweep(picture, thresholds=[0, 8, 64], region=region)
    assert rows == [typed(row) for row in expected]
    assert rows != wavebench.sweep(picture, thresholds=[0, 8, 64])
    # The parts of the plan, on this machine's threads, and with a journal the twin resumes.
    assert wavebench.sweep(picture, thresholds=[0, 8, 64], region=region,
                           out=tmp_path / "journal") == rows
    resumed = twin("sweep", picture, "--thresholds", "0,8,64", "--region", option,
                   "--out", tmp_path / "journal", "--resume")
    assert resumed.returncode == 0, resumed.stderr
    assert (tmp_path / "journal" / "sweep.csv").read_bytes() == (tmp_path / "sweep.csv").read_bytes()


def test_bad_region_as_twin(tmp_path):
    for region in ["middle", (1, -2), "3"]:
        option = region if isinstance(region, str) else ",".join(map(str, region))
        with pytest.raises(ValueError) as raised:
            wavebench.sweep(SAMPLES, region=region)
        assert str(raised.value) == twin_message(
            twin("sweep", SAMPLES, "--region", option, "--out", tmp_path))
