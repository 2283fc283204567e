"""The module as a package: its version, its stubs against the module itself, what it links,
pickling and copying with every bit of the workbench, and workbenches in threads."""

import copy
import inspect
import os
import pathlib
import pickle
import shutil
import subprocess
import sys
import threading

import numpy as np
import pytest
import wavebench
from conftest import SAMPLES, same_bits, twin

PACKAGE = pathlib.Path(wavebench.__file__).parent
ALLOWLIST = pathlib.Path(__file__).with_name("stubtest_allowlist.txt")


def test_version_is_the_twins():
    process = twin("--version")
    assert process.returncode == 0
    assert process.stdout.decode() == f"wavebench-cli {wavebench.__version__}\n"


def test_stubs_match_the_module(tmp_path):
    # mypy's stubtest compares every name, parameter, kind and default of the stubs with
    # the module as imported; the docstrings' signatures make them visible to inspect.
    pytest.importorskip("mypy")
    assert (PACKAGE / "py.typed").is_file() and (PACKAGE / "__init__.pyi").is_file()
    env = dict(os.environ, MYPYPATH=str(PACKAGE.parent))
    process = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", "wavebench", "--allowlist", str(ALLOWLIST),
         ], capture_output=True, text=True, env=env, cwd=tmp_path, check=False)
    assert process.returncode == 0, process.stdout + process.stderr


def test_stubs_type_the_handouts(tmp_path):
    # The handed-out scripts type-check against the stubs, and a wrong call does not.
    pytest.importorskip("mypy")
    root = pathlib.Path(__file__).resolve().parents[2]
    wrong = tmp_path / "wrong.py"
    wrong.write_text("import wavebench\nwb = wavebench.Workbench()\n"
                     "wb.load_array([1], scale=3)\nreport: int = wb.run()\n"
                     "wavebench.sweep('samples', thresholds_y=4)\n")
    env = dict(os.environ, MYPYPATH=str(PACKAGE.parent))
    mypy = [sys.executable, "-m", "mypy", "--check-untyped-defs", "--ignore-missing-imports",
            "--no-error-summary"]
    handouts = [root / "docs/python_example.py", root / "docs/python_dask_example.py",
                root / "bench/python_threads.py", root / "bench/dask_sweep.py"]
    process = subprocess.run([*mypy, *map(str, handouts)], capture_output=True, text=True,
                             env=env, cwd=tmp_path, check=False)
    assert process.returncode == 0, process.stdout + process.stderr
    process = subprocess.run([*mypy, str(wrong)], capture_output=True, text=True, env=env,
                             cwd=tmp_path, check=False)
    assert [line.split(":")[1] for line in process.stdout.splitlines()
            if ": error:" in line] == ["3", "4", "5"], process.stdout


def test_signatures_are_real():
    signatures = [
        (wavebench.Workbench.run,
         "(self, /, steps=None, picture=None, *, report=True, region=None)"),
        (wavebench.Workbench.load, "(self, /, path, *, region=None)"),
        (wavebench.Workbench.load_array, "(self, /, array, *, scale=1)"),
        (wavebench.Workbench().run, "(steps=None, picture=None, *, report=True, region=None)"),
        (wavebench.Workbench.figures, "(self, /)"),
        (wavebench.sweep_picture, "(picture, grid, *, jobs=None, region=None)"),
        (wavebench.sweep, "(pictures, *, thresholds=None, thresholds_cr=None, thresholds_y=None, "
                          "thresholds_cb=None, counts=None, jobs=None, codecs=None, lab=None, "
                          "lab_points=None, region=None, client=None, out=None, resume=False)"),
        (wavebench.lab_encode, "(picture, config, *, scale=1)"),
        (wavebench.lab_decode, "(data)"),
    ]
    assert [str(inspect.signature(f)) for f, _ in signatures] == [s for _, s in signatures]


def test_links_qt_only_for_decoding():
    readelf = shutil.which("readelf")
    if readelf is None:
        pytest.skip("readelf is missing (binutils)")
    [module] = PACKAGE.glob("_wavebench*.so")
    dynamic = subprocess.run([readelf, "-d", module], capture_output=True, text=True,
                             check=True).stdout
    needed = [line.split("[")[1].rstrip("]") for line in dynamic.splitlines() if "(NEEDED)" in line]
    assert sorted(name for name in needed if "Qt" in name) == ["libQt6Core.so.6",
                                                                "libQt6Gui.so.6"]


def stages():
    """A workbench at every stage of a cycle and after the commands that put aside or
    rebuild what the cycle's record describes."""
    wb = wavebench.Workbench()
    yield "fresh", wb
    wb.fields["PogrY"] = "2,5\udcff"  # a text that is not UTF-8 keeps its bytes
    wb.fields["CountCb"] = "9"
    wb.load(SAMPLES / "edges-text.png")
    yield "loaded", wb
    for step in ["split", "ycbcr", "transform", "restore"]:
        wb.run(step)
        yield step, wb
    wb.run("transform")  # of the rebuilt channels: the record says so
    yield "transform_of_rebuilt", wb
    wb.run("clear")
    yield "cleared", wb
    wb.load_array(np.zeros((20, 30, 3), np.uint8))
    yield "small_picture", wb


def state(wb):
    """The bytes a workbench pickles as."""
    restore, (data,) = wb.__reduce__()
    assert restore is wavebench._restore_workbench
    return data


def same_workbench(a, b):
    assert state(a) == state(b)
    for view in ["panes", "shown", "planes"]:
        for name, array in getattr(a, view).items():
            assert same_bits(array, getattr(b, view)[name]), name
    assert dict(a.fields) == dict(b.fields)
    figures = a.figures()
    assert pickle.dumps(figures) == pickle.dumps(b.figures())  # NaN included
    assert a.figure_gaps() == b.figure_gaps()


WAYS = {f"pickle_{protocol}": lambda wb, p=protocol: pickle.loads(pickle.dumps(wb, protocol=p))
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1)}
WAYS.update(deepcopy=copy.deepcopy, copy=copy.copy)


@pytest.mark.parametrize("way", WAYS)
def test_round_trip_keeps_every_bit(way):
    trip = WAYS[way]
    for stage, wb in stages():
        restored = trip(wb)
        assert restored is not wb
        same_workbench(restored, wb)
        # Carrying on from the copy goes exactly as carrying on from the original, load
        # step included (the copy keeps the picture it shows).
        load = "" if stage == "fresh" else "load "
        for bench in (wb, restored):
            bench.run(load + "split ycbcr transform restore PogrCr=40 transform clear restore")
        same_workbench(restored, wb)
        # And the two are separate.
        restored.fields["PogrCr"] = "77"
        assert wb.fields["PogrCr"] == "40", stage


def test_views_pickle_with_their_workbench():
    wb = wavebench.Workbench()
    wb.run(picture=SAMPLES / "colours.jpg")
    for view in [wb.fields, wb.panes, wb.shown, wb.planes]:
        copied = pickle.loads(pickle.dumps(view))
        assert type(copied) is type(view)
        for name in view:
            value = view[name]
            assert same_bits(copied[name], value) if isinstance(value, np.ndarray) \
                else copied[name] == value


def test_bad_states_refused():
    good = state(wavebench.Workbench())
    layout = good.index(b"state") + len(b"state")
    bad = {
        "empty": b"",
        "cut_short": good[:-1],
        "one_byte_more": good + b"\0",
        "another_format": b"x" + good[1:],
        "another_layout": good[:layout] + b"\x02" + good[layout + 1:],
        "flag_2": good[:-1] + b"\x02",  # the flag of the picture a load step shows
    }
    for name, data in bad.items():
        with pytest.raises(ValueError):
            wavebench._restore_workbench(data)
    with pytest.raises(TypeError, match="bytes, not str"):
        wavebench._restore_workbench("text")
    assert state(wavebench._restore_workbench(good)) == good


def cycle_report(picture, threshold):
    wb = wavebench.Workbench()
    report = wb.run(["load", "split", "ycbcr", f"PogrY={threshold}", "transform", "restore"],
                    picture=picture)
    return report, state(wb)


def cycle_by_calls(picture, threshold):
    # The step calls, each handing Python's lock on or keeping it by its own length.
    wb = wavebench.Workbench()
    wb.load(picture)
    wb.load_array(wb.shown["Picture1"])
    wb.split()
    wb.ycbcr()
    wb.fields["PogrY"] = str(threshold)
    wb.transform()
    wb.restore()
    return wb.shown["PictureF"].tobytes(), state(wb)


@pytest.mark.parametrize("cycle", [cycle_report, cycle_by_calls])
def test_workbenches_in_threads_as_one_by_one(cycle):
    pictures = [path for path in sorted(SAMPLES.iterdir()) if path.suffix != ".txt"][:8]
    jobs = [(picture, 4 * i) for i, picture in enumerate(pictures)]
    alone = [cycle(*job) for job in jobs]
    together = [None] * len(jobs)

    def work(i):
        together[i] = cycle(*jobs[i])

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(jobs))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert together == alone


def test_one_workbench_shared_by_threads():
    # Calls on one workbench from many threads take its lock and run whole: every run
    # leaves the state a run on its own leaves, and readers never see half a run.
    picture = SAMPLES / "colours.jpg"
    settle = wavebench.Workbench()
    for _ in range(41):  # each load hands out a serial, which the state keeps
        settle.run(picture=picture)
    expected = state(settle)
    shared = wavebench.Workbench()
    shared.run(picture=picture)
    errors = []

    def runner():
        for _ in range(10):
            shared.run(picture=picture)

    finished = pickle.dumps(settle.figures())

    def reader():
        # Between a run's load and its restore the figures are NaN, so a figure read in
        # the middle of a run would show.
        for _ in range(30):
            if pickle.dumps(shared.figures()) != finished:
                errors.append("figures read half way through a run")
            if not same_bits(shared.panes["PictureF"], settle.panes["PictureF"]):
                errors.append("PictureF read half way through a run")

    threads = [threading.Thread(target=f) for f in [runner] * 4 + [reader] * 4]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []
    assert state(shared) == expected


def test_shared_workbench_calls_run_whole():
    # Clearing and showing an array give Python's lock up for their work, and so does
    # reading what a pane shows: on one workbench they still run one at a time, so a reader
    # sees Picture1 empty or holding the whole picture, never half of either.
    loader = wavebench.Workbench()
    loader.load(SAMPLES / "colours.jpg")
    picture = loader.shown["Picture1"]
    empty = wavebench.Workbench().shown["Picture1"]
    shared = wavebench.Workbench()
    torn = []

    def writer():
        for _ in range(200):
            shared.load_array(picture)
            shared.clear()

    def reader():
        for _ in range(400):
            shown = shared.shown["Picture1"]
            if not (same_bits(shown, picture) or same_bits(shown, empty)):
                torn.append(shown)

    threads = [threading.Thread(target=f) for f in [writer] * 2 + [reader] * 2]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(torn) == 0


@pytest.mark.parametrize("steps, picture", [
    (None, SAMPLES / "colours.jpg"),
    (["PogrY=40", "CountCr=9"], SAMPLES / "texture.bmp"),
    ("load split ycbcr transform", "array"),
    ("load split ycbcr transform restore transform clear", "array"),
])
def test_run_without_report_leaves_what_a_reported_run_leaves(steps, picture):
    if picture == "array":
        loader = wavebench.Workbench()
        loader.load(SAMPLES / "gradient.png")
        picture = loader.shown["Picture1"]
    reported, quiet = wavebench.Workbench(), wavebench.Workbench()
    assert reported.run(steps, picture=picture)
    assert quiet.run(steps, picture=picture, report=False) is None
    assert state(quiet) == state(reported)
    assert pickle.dumps(quiet.figures()) == pickle.dumps(reported.figures())

