#!/usr/bin/env bash
# Installs what is missing, builds, and starts the workbench window in samples/ so the
# sample pictures are in its file list. Until the window exists, runs the command-line
# twin on a sample instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

if [ -x build/src/workbench/wavebench ]; then
    cd samples
    exec ../build/src/workbench/wavebench
fi

sample=$(ls samples/*.png 2>/dev/null | head -n 1 || true)
[ -n "$sample" ] || sample=samples/$(ls samples | head -n 1)
out=build/cli-run
./build/src/cli/wavebench-cli "$sample" --out "$out"
echo "The results of $sample are in $out/"
