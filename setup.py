"""Builds the package wavebench for pip: the Python part from src/python/wavebench, the
compiled part by CMake, configured for the module alone (no tests, benchmarks or tools)
and built in Release. The version is the project's, from the top CMakeLists.txt.

WAVEBENCH_CMAKE_ARGS adds arguments to CMake's configuration; CMAKE_BUILD_PARALLEL_LEVEL
sets the build jobs (default 4).
"""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(wavebench VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DWAVEBENCH_TESTS=OFF", "-DWAVEBENCH_BENCHMARKS=OFF", "-DWAVEBENCH_TOOLS=OFF",
            "-DWAVEBENCH_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}",
            *shlex.split(os.environ.get("WAVEBENCH_CMAKE_ARGS", "")),
        ]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(["cmake", "--build", str(build), "--target", "wavebench_python",
                        "--parallel", jobs], check=True)
        [built] = (build / "src/python/wavebench").glob("_wavebench*.so")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(built, target)


# egg_info writes there before any build step makes it.
(ROOT / "build-pip").mkdir(exist_ok=True)

setup(
    version=version(),
    packages=["wavebench"],
    package_dir={"wavebench": "src/python/wavebench"},
    package_data={"wavebench": ["__init__.pyi", "py.typed"]},
    ext_modules=[CMakeExtension("wavebench._wavebench")],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the CMake presets' build folders, never inside them.
    options={"build": {"build_base": "build-pip"}, "egg_info": {"egg_base": "build-pip"}},
    zip_safe=False,
)
