"""The sweep over a Dask cluster: worker processes on this machine, one task per picture, and
the rows exactly those of the sweep without it (in the same order, the same bits)."""

import pickle
import warnings

import pytest
import wavebench
from conftest import SAMPLES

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
