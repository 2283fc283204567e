#!/usr/bin/env bash
# The Python package's two ways onto a machine, each checked by importing it from a folder
# that is not the checkout and running a cycle:
#  - `cmake --install` into a fresh prefix: the package folder with its compiled part,
#    stubs and py.typed where that prefix's Python looks (or PYTHONPATH names);
#  - pip, offline, into a venv that sees Debian's packages: a copy of the source tree,
#    `pip install --no-build-isolation --no-index .`, which builds the module anew.
# Exit status 77 (a skipped test) when python3-venv or pip is missing.
#   check_python_install.sh BUILD_DIR SOURCE_DIR PYTHON
set -euo pipefail
build=$1
source=$2
python=$3

if ! "$python" -c "import ensurepip, venv" 2>/dev/null; then
    echo "skipped: python3-venv is missing (tools/install-deps.sh installs it)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What every installed copy must do: the twin's version, the stubs beside the module, a
# cycle giving the figures of the build's own module.
check_package() {
    local label=$1
    shift
    (cd "$work" && "$@" -c "
import pathlib, sys, wavebench
folder = pathlib.Path(wavebench.__file__).parent
missing = [n for n in ['__init__.py', '__init__.pyi', 'py.typed'] if not (folder / n).is_file()]
missing += [] if list(folder.glob('_wavebench*.so')) else ['_wavebench*.so']
assert not missing, f'missing beside the module: {missing}'
assert not folder.is_relative_to('$source') and not folder.is_relative_to('$build'), folder
assert wavebench.__version__ == sys.argv[1], wavebench.__version__
wb = wavebench.Workbench()
wb.run(picture='$source/samples/colours.jpg')
print(repr(wb.figures()['psnr_overall']))
" "$version") >"$work/$label.out" 2>&1 || { fail "$label: $(cat "$work/$label.out")"; return; }
    [ "$(tail -1 "$work/$label.out")" = "$expected" ] ||
        fail "$label: psnr_overall $(tail -1 "$work/$label.out"), the build's $expected"
}

version=$("$build/src/cli/wavebench-cli" --version | cut -d' ' -f2)
expected=$(cd "$work" && PYTHONPATH="$build/src/python" "$python" -c "
import wavebench
wb = wavebench.Workbench()
wb.run(picture='$source/samples/colours.jpg')
print(repr(wb.figures()['psnr_overall']))")

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null 2>"$work/install.err" ||
    fail "cmake --install: $(cat "$work/install.err")"
site=$(find "$prefix" -type d -name wavebench -path '*-packages/*' | head -1)
if [ -z "$site" ]; then
    fail "cmake --install put no package wavebench in a *-packages folder"
else
    check_package cmake_install env PYTHONPATH="$(dirname "$site")" "$python"
fi

# pip builds in the tree it is given, so it gets a copy without the build folders.
mkdir "$work/source"
tar -C "$source" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$work/source" -xf -
"$python" -m venv --system-site-packages "$work/venv"
if (cd "$work/source" && env -u PYTHONPATH "$work/venv/bin/pip" install --quiet \
        --no-build-isolation --no-index .) >"$work/pip.log" 2>&1; then
    check_package pip env -u PYTHONPATH "$work/venv/bin/python"
else
    fail "pip install: $(tail -20 "$work/pip.log")"
fi

[ "$failures" -eq 0 ] && echo "the package installs by cmake --install and by pip"
exit $((failures > 0))
