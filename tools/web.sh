#!/usr/bin/env bash
# The workbench in a browser: installs what is missing (emscripten first of all), builds
# the core as WebAssembly with the page (preset web, in build-web/), and serves the page on
# http://127.0.0.1:8000/ with Python's http.server. build-web/page/ is a folder of static
# files that any web server can host (under a Content-Security-Policy as strict as
# default-src 'self'; script-src 'self' 'wasm-unsafe-eval'), and build-web/page/wavebench.html
# the page in one file, which opens from disk.
#   web.sh           install, build, serve
#   web.sh --build   install and build only
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh web
# Debian's emscripten ships its system libraries prebuilt in a frozen cache, read-only
# and usable without root, so nothing of emscripten's own is compiled here.

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

if [ "${1:-}" = --build ]; then
    exit 0
fi
echo "The workbench: http://127.0.0.1:8000/ (Ctrl+C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/page
