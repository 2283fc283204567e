#!/usr/bin/env bash
# Installs what the window needs, builds the window alone, and starts it in samples/ so
# the sample pictures are in its file list.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh window
cmake --preset window >/dev/null
cmake --build --preset window

cd samples
exec ../build-window/src/workbench/wavebench "$@"
