"""The sweep over a Dask cluster: worker processes on this machine, a few pictures a task, and
the rows exactly those of the sweep without it (in the same order, the same bits)."""

import pickle
import shutil
import warnings

import pytest
import wavebench
from conftest import SAMPLES, twin

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    # Worker processes, as on other machines: each imports wavebench afresh from the
    # PYTHONPATH the test runs with.
    with distributed.LocalCluster(n_workers=4, threads_per_worker=2, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            yield client


def rows_bits(rows):
    # NaN figures compare unequal to themselves; their pickled bits do not.
    return [pickle.dumps(cell) for row in rows for cell in row.items()]


SWEEPS = {
    "samples_folder": (lambda: SAMPLES, dict(thresholds=[0, 8, 64], counts=[(4, 5, 4), (1, 7, 2)])),
    "own_lists": (lambda: [SAMPLES / "colours.jpg", SAMPLES / "edges-text.png"],
                  dict(thresholds="3", thresholds_y=[0, 40], thresholds_cb="5,9")),
    "same_picture_twice": (lambda: [SAMPLES / "gradient.png"] * 2, dict(thresholds=[2])),
    "other_codecs": (lambda: [SAMPLES / "colours.jpg"],
                     dict(thresholds=[0, 16], codecs=["wavebench", "jpeg", "webp"])),
    # Short rows: tasks of several pictures each, alternating pictures so that a row put
    # under a neighbour's name shows.
    "several_pictures_a_task": (lambda: [SAMPLES / "gradient.png", SAMPLES / "colours.jpg"] * 24,
                                dict(thresholds=[2])),
}


@pytest.mark.parametrize("name", SWEEPS)
def test_same_rows_as_without_a_client(client, name):
    pictures, options = SWEEPS[name]
    with warnings.catch_warnings(record=True) as here:
        warnings.simplefilter("always")
        expected = wavebench.sweep(pictures(), **options)
    with warnings.catch_warnings(record=True) as spread:
        warnings.simplefilter("always")
        rows = wavebench.sweep(pictures(), client=client, **options)
    assert rows_bits(rows) == rows_bits(expected)
    # The sample folder holds a file that is no picture: skipped in both, with one message.
    assert [str(w.message) for w in spread] == [str(w.message) for w in here]
    assert all(w.category is wavebench.SkippedPictureWarning for w in spread)


def test_a_journal_of_tasks_of_several_pictures_is_the_twins(client, tmp_path, monkeypatch):
    """Each picture of a task is journaled under its own place in the plan: the twin's
    --resume finds nothing to run and writes the table of its own sweep."""
    monkeypatch.chdir(tmp_path)
    (tmp_path / "pics").mkdir()
    for i in range(40):
        shutil.copy(SAMPLES / ("gradient.png", "colours.jpg", "edges-text.png")[i % 3],
                    tmp_path / "pics" / f"p{i:02}.png")
    rows = wavebench.sweep("pics", thresholds=[0, 4], client=client, out="spread")
    assert rows_bits(rows) == rows_bits(wavebench.sweep("pics", thresholds=[0, 4]))
    resumed = twin("sweep", "pics", "--thresholds", "0,4", "--out", "spread", "--resume")
    assert resumed.returncode == 0, resumed.stderr
    # Each picture's digest is its own file's: none is taken for changed and run again.
    assert b"changed" not in resumed.stderr, resumed.stderr
    assert twin("sweep", "pics", "--thresholds", "0,4", "--out", "whole").returncode == 0
    assert (tmp_path / "spread/sweep.csv").read_bytes() == \
        (tmp_path / "whole/sweep.csv").read_bytes()


# (pictures, settings, threads): a cluster's tasks, in the plan's order.
TASK_SIZES = [(400, 9, 8), (60, 256, 4), (3, 9, 8), (1000, 1, 2), (17, 96, 1), (0, 9, 8)]


@pytest.mark.parametrize("pictures, settings, threads", TASK_SIZES)
def test_task_sizes_cover_the_plan_in_shrinking_tasks(pictures, settings, threads):
    sizes = wavebench._task_sizes(pictures, settings, threads)
    assert sum(sizes) == pictures and all(size >= 1 for size in sizes)
    # No task much over the row limit, unless one picture alone is.
    assert all(size * settings <= max(wavebench._TASK_ROWS, settings) for size in sizes)
    # The big tasks first, so the workers end together on the small ones.
    assert sizes == sorted(sizes, reverse=True)
    # Pictures of a few rows share tasks: far fewer tasks than pictures when there are
    # many a thread.
    if 4 * settings <= wavebench._TASK_ROWS and pictures >= 40 * threads:
        assert len(sizes) < pictures / 4


def test_tasks_run_on_the_workers(client):
    files, grid = wavebench.sweep_plan(SAMPLES / "colours.jpg", thresholds=[1, 2])
    future = client.submit(wavebench.sweep_picture, files[0], grid, pure=False)
    rows, skipped = future.result()
    assert skipped is None and [row["threshold_y"] for row in rows] == [1, 2]
    assert client.who_has(future)[future.key]  # the result lives on a worker


class Untouchable:
    """A client that fails any use: a refusal must come before the cluster is asked."""

    def __getattr__(self, name):
        raise AssertionError(f"client.{name} used")


def test_bad_options_refused_before_any_task():
    refusals = [
        (dict(pictures=SAMPLES, thresholds="0,x"), "--thresholds"),
        (dict(pictures=SAMPLES, jobs=0), "--jobs"),
        (dict(pictures=SAMPLES / "missing.png"), "no such file"),
    ]
    for keywords, message in refusals:
        with pytest.raises(ValueError, match=message):
            wavebench.sweep(client=Untouchable(), **keywords)
