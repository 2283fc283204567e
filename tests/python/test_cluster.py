"""The sweep over a cluster as a lab runs one: a `dask scheduler` and `dask worker` processes,
each started in a folder of its own, and the client in another; relative names, a picture
only the client reads, and Ctrl-C."""

import os
import pathlib
import shutil
import signal
import subprocess
import sys
import threading
import time

import pytest
import wavebench
from conftest import SAMPLES

distributed = pytest.importorskip("distributed")


def _start(arguments, folder):
    # A session of its own, so the whole process group is ended at the end.
    return subprocess.Popen([sys.executable, "-m", "distributed.cli." + arguments[0]]
                            + arguments[1:], cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


def _end(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    root = tmp_path_factory.mktemp("cluster")
    address_file = root / "scheduler.json"
    processes = []
    try:
        (root / "scheduler").mkdir()
        processes.append(_start(["dask_scheduler", "--host", "127.0.0.1", "--port", "0",
                                 "--no-dashboard", "--scheduler-file", str(address_file)],
                                root / "scheduler"))
        deadline = time.monotonic() + 60
        while not address_file.exists() and time.monotonic() < deadline:
            time.sleep(0.1)
        for i in range(2):
            folder = root / f"worker{i}"
            folder.mkdir()
            processes.append(_start(["dask_worker", "--scheduler-file", str(address_file),
                                     "--nthreads", "2", "--no-dashboard", "--local-directory",
                                     str(folder)], folder))
        with distributed.Client(scheduler_file=str(address_file), timeout=60) as client:
            client.wait_for_workers(2, timeout=60)
            yield client, root
    finally:
        for process in reversed(processes):
            _end(process)


@pytest.fixture
def client_folder(tmp_path, monkeypatch):
    """A folder of pictures the client names relatively: none of the workers runs there."""
    pictures = tmp_path / "pics"
    pictures.mkdir()
    for name in ("colours.jpg", "edges-text.png", "gradient.png"):
        shutil.copy(SAMPLES / name, pictures / name)
    monkeypatch.chdir(tmp_path)
    return tmp_path


def test_a_relative_folder_gives_the_rows_of_the_local_sweep(cluster, client_folder):
    client, _ = cluster
    expected = wavebench.sweep("pics", thresholds=[0, 16])
    rows = wavebench.sweep("pics", thresholds=[0, 16], client=client)
    assert len(rows) == 6
    assert [row["picture"] for row in rows] == [row["picture"] for row in expected]
    assert [row["psnr_overall"] for row in rows] == [row["psnr_overall"] for row in expected]


def test_a_picture_only_the_client_reads_names_the_worker(cluster, client_folder):
    client, _ = cluster
    # Workers on this machine read what the client reads, so the worker's answer for a
    # readable picture is given as one elsewhere would give it.
    files, _ = wavebench.sweep_plan("pics", thresholds=[0])
    absolute = [os.path.abspath(name) for name in files]
    results = {0: ([], "cannot read " + absolute[0], "tcp://127.0.0.1:1")}
    with pytest.raises(RuntimeError, match=r"the worker tcp://127\.0\.0\.1:1 cannot read"):
        wavebench._rows_in_order(files, results, complete=True)


def test_ctrl_c_gives_the_rows_finished(cluster, client_folder):
    client, _ = cluster
    many = client_folder / "many"
    many.mkdir()
    for i in range(120):
        shutil.copy(SAMPLES / "gradient.png", many / f"g{i:03}.png")
    thresholds = list(range(0, 512))
    # The interrupt comes after a few pictures' time, whatever this machine's speed: by then
    # the cluster's four threads have finished some pictures, and far from all of them (a
    # picture's 512 rows take long enough that the half second of the cluster's own start
    # is a few pictures' time at most).
    started = time.monotonic()
    wavebench.sweep([str(many / "g000.png")], thresholds=thresholds, jobs=1)
    one_picture = time.monotonic() - started

    def interrupt_soon():
        time.sleep(0.5 + 4 * one_picture)
        signal.raise_signal(signal.SIGINT)

    threading.Thread(target=interrupt_soon, daemon=True).start()
    with pytest.raises(KeyboardInterrupt) as stopped:
        wavebench.sweep("many", thresholds=thresholds, jobs=1, client=client)
    rows = stopped.value.rows
    # Whole pictures from the first, as the local sweep gives them.
    assert 0 < len(rows) < 120 * len(thresholds)
    assert len(rows) % len(thresholds) == 0
    pictures = len(rows) // len(thresholds)
    expected = wavebench.sweep([f"many/g{i:03}.png" for i in range(pictures)],
                               thresholds=thresholds)
    assert [(r["picture"], r["psnr_overall"]) for r in rows] == \
        [(r["picture"], r["psnr_overall"]) for r in expected]


def _bits(rows):
    # NaN figures compare unequal to themselves; their pickled bits do not.
    import pickle
    return [pickle.dumps(cell) for row in rows for cell in row.items()]


_KILLED_CLIENT = """
import sys, distributed, wavebench
with distributed.Client(scheduler_file=sys.argv[1], timeout=60) as client:
    wavebench.sweep("many", thresholds=list(range(128)), jobs=1, client=client, out="out")
"""


def test_a_killed_client_resumes_from_its_journal(cluster, client_folder):
    client, root = cluster
    many = client_folder / "many"
    many.mkdir()
    for i in range(24):
        shutil.copy(SAMPLES / ("gradient.png" if i % 2 else "colours.jpg"), many / f"m{i:02}")
    journal = client_folder / "out" / "sweep.journal"
    killed = subprocess.Popen([sys.executable, "-c", _KILLED_CLIENT,
                               str(root / "scheduler.json")], cwd=client_folder,
                              env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    try:
        deadline = time.monotonic() + 120
        while (not journal.exists() or journal.read_bytes().count(b"\nend\t") < 3) \
                and time.monotonic() < deadline and killed.poll() is None:
            time.sleep(0.05)
    finally:
        killed.kill()
        killed.wait()
    finished = journal.read_bytes().count(b"\nend\t")
    assert finished >= 3

    rows = wavebench.sweep("many", thresholds=list(range(128)), jobs=1, client=client,
                           out="out", resume=True)
    assert _bits(rows) == _bits(wavebench.sweep("many", thresholds=list(range(128))))
    # The twin reads the journal: its --resume runs nothing and writes its own table.
    from conftest import twin
    resumed = twin("sweep", "many", "--thresholds", ",".join(map(str, range(128))), "--out",
                   "out", "--resume")
    whole = twin("sweep", "many", "--thresholds", ",".join(map(str, range(128))), "--out",
                 "whole")
    assert resumed.returncode == 0 and whole.returncode == 0, resumed.stderr
    assert (client_folder / "out/sweep.csv").read_bytes() == \
        (client_folder / "whole/sweep.csv").read_bytes()
