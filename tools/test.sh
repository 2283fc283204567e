#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then the libFuzzer
# programs (clang 14) once over their seed inputs, and last the browser page.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs=$(nproc)

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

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

# The browser page: the core as WebAssembly (preset web) against the native twin built
# above, first the build's row kernels against the scalar reference under node, then the
# module alone on random pictures, settings and command sequences, then the page in
# headless Chromium on the lossless samples.
bash tools/web.sh --build
ctest --test-dir build-web --output-on-failure
node tests/web/core_equality.js build-web/page/wavebench.js build/src/cli/wavebench-cli \
    build-web/core-equality 40
/usr/bin/python3 tests/web/page_test.py --page build-web/page --twin build/src/cli/wavebench-cli
