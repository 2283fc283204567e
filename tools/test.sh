#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then the libFuzzer
# programs (clang 14) once over their seed inputs, then the browser page, and last the
# Debian packages.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs=$(nproc)

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
# The window's lesson options on the real program under Xvfb, panes against the twin's.
bash tools/xvfb_lesson_checks.sh

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The fuzz targets' seeds already run as tests in both builds above; this builds the real
# libFuzzer programs and runs each seed once through them, so they keep building. Seeds
# are named one by one: given a folder, libFuzzer would add what it finds to it.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    log="build-fuzz/seeds-$target.log"
    if ! QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/fuzz_$target" -runs=0 "$corpus"* >"$log" 2>&1; then
        cat "$log"
        echo "fuzz_$target failed on a seed input"
        exit 1
    fi
    echo "fuzz_$target: $(find "$corpus" -type f | wc -l) seed inputs passed"
done
# Then the picture fuzzer for 15,000 inputs (under a minute, the same ones every run) on a
# scratch copy of its seeds, under a memory limit that leaves no room for a bomb: the
# decoders' 300 MB budget and the sanitizers' own 100 MB beside it.
scratch=$(mktemp -d)
cp fuzz/corpus/picture/* "$scratch/"
if ! (cd build-fuzz && QT_QPA_PLATFORM=offscreen fuzz/fuzz_picture -seed=1 -runs=15000 \
        -max_len=4096 -timeout=20 -rss_limit_mb=400 "$scratch" >seeds-picture-run.log 2>&1); then
    tail -40 build-fuzz/seeds-picture-run.log
    echo "fuzz_picture found a fault in 15,000 inputs under a 400 MB limit (left in build-fuzz/)"
    exit 1
fi
rm -rf "$scratch"
echo "fuzz_picture: 15,000 inputs under a 400 MB limit, clean"

# The browser page: the core as WebAssembly (preset web) against the native twin built
# above, first the build's row kernels against the scalar reference under node
# (WebKernels.*), then the module alone on random pictures, settings and command
# sequences (WebCore.Equality), then the page in headless Chromium under a strict
# Content-Security-Policy (WebPage.*: tests/web/page_test.py, one test a group).
# Four at a time: each page test drives a Chromium of its own.
bash tools/web.sh --build
ctest --preset web -j "$((jobs < 4 ? jobs : 4))"

# Last, as it installs into /usr: the Debian packages, built, checked by lintian, installed,
# run (the twin against the build tree's twin above), and purged without a trace. Before
# this the packages are not installed, and every test above reads the build tree's module
# through PYTHONPATH, which comes before /usr/lib/python3/dist-packages anyway.
bash tools/package.sh
bash tests/package/check_packages.sh dist build/src/cli/wavebench-cli
