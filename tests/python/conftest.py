"""Shared by the module's tests: the twin run as a separate program, and its outputs read back.

ctest sets WAVEBENCH_CLI, WAVEBENCH_SAMPLES and PYTHONPATH; run by hand from the top folder,
the defaults find ./build:

    PYTHONPATH=build/src/python /usr/bin/python3 -m pytest tests/python
"""

import os
import pathlib
import subprocess
from dataclasses import dataclass

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CLI = os.environ.get("WAVEBENCH_CLI", str(ROOT / "build/src/cli/wavebench-cli"))
SAMPLES = pathlib.Path(os.environ.get("WAVEBENCH_SAMPLES", ROOT / "samples"))
SAMPLE_FILES = sorted(SAMPLES.iterdir())


def twin(*arguments):
    """Runs wavebench-cli with the arguments (str, bytes or paths); returns the finished process."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([CLI, *map(os.fsencode, arguments)], capture_output=True, env=env,
                          check=False)


def twin_message(process):
    """The twin's error message, without the program's name (libpng may write before it)."""
    assert process.returncode != 0, process.stdout
    prefix = "wavebench-cli: "
    lines = process.stderr.decode("utf-8", "surrogateescape").splitlines()
    messages = [line[len(prefix):] for line in lines if line.startswith(prefix)]
    assert len(messages) == 1, lines
    return messages[0]


@dataclass
class TwinRun:
    panes: dict
    planes: dict
    fields: dict
    report: list


PANES = ["Picture1", "PictureR", "PictureG", "PictureB", "PictureCr", "PictureY", "PictureCb",
         "PictureWCr", "PictureWY", "PictureWCb", "PictureF"]
PLANES = ["WaveCr", "WaveY", "WaveCb"]


def twin_run(out, picture, steps):
    """Runs the twin on a picture and reads every file it wrote into `out`."""
    process = twin(picture, *steps, "--out", out)
    assert process.returncode == 0, process.stderr
    lines = process.stdout.decode("utf-8", "surrogateescape").splitlines()
    assert lines[-1].startswith("wrote "), lines
    fields = {}
    for line in (out / "settings.txt").read_bytes().split(b"\n")[:-1]:
        name, _, text = line.partition(b"=")
        fields[name.decode()] = text.decode("utf-8", "surrogateescape")
    return TwinRun(
        panes={name: np.load(out / f"{name}.npy") for name in PANES},
        planes={name: np.load(out / f"{name}.npy") for name in PLANES},
        fields=fields,
        report=lines[:-1],
    )


def same_bits(a, b):
    """Equal dtype, shape and bytes: +0 and -0 differ, as they do in a file."""
    return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()


@pytest.fixture
def out(tmp_path):
    return tmp_path / "out"
