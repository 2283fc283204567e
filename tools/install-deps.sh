#!/usr/bin/env bash
# Installs the Debian 12 packages the workbench needs, leaving those already present alone,
# so this is quick on a prepared machine.
#   install-deps.sh window [PACKAGE ...]  what building and running the window needs
#   install-deps.sh web [PACKAGE ...]     what building and serving the browser page needs
#   install-deps.sh package [PACKAGE ...] what tools/package.sh needs before it reads the
#                                         Build-Depends of debian/control
#   install-deps.sh [PACKAGE ...]         the window's, plus what the tests, benchmarks,
#                                         fuzzers and the browser page's tests need
set -euo pipefail

# libqt6svg6 holds Qt's SVG image plugin (Debian 12 has no separate plugin package);
# qt6-tools-dev (Qt6LinguistTools) and qt6-l10n-tools (lupdate, lrelease) build the window's
# English and plurals; qt6-translations-l10n holds Qt's own Russian (qtbase_ru.qm: the file
# dialog's and message boxes' buttons).
window_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-image-formats-plugins libqt6svg6 qt6-qpa-plugins fonts-dejavu-core libpng-dev zlib1g-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libjpeg62-turbo-dev
    libhwy-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    python3-skimage appstream desktop-file-utils man-db
    xvfb xdotool imagemagick
    python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib python3-pil
    python3-venv python3-setuptools python3-wheel python3-mypy binutils
    python3-distributed python3-pandas jupyter-nbconvert python3-ipykernel
    emscripten nodejs chromium chromium-driver python3-selenium
    lintian xvfb xdotool
    locales  # localedef and the German locale's source, for de_DE.UTF-8 below
    valgrind  # tools/window_code_order.py
    libzstd-dev libjpeg62-turbo-dev libopenjp2-7-dev libwebp-dev
)
web_packages=(cmake ninja-build python3 emscripten libhwy-dev)
package_packages=(build-essential dpkg-dev)

if [ "${1:-}" = window ]; then
    shift
    packages=("${window_packages[@]}" "$@")
elif [ "${1:-}" = web ]; then
    shift
    packages=("${web_packages[@]}" "$@")
elif [ "${1:-}" = package ]; then
    shift
    packages=("${package_packages[@]}" "$@")
else
    packages=("${window_packages[@]}" "${test_packages[@]}" "$@")
    with_tests=1
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# axe-core, whose rules the page's phone test runs in the browser, as tests/web's lock file
# pins it (npm comes with Debian's nodejs).
axe=$(dirname "$0")/../tests/web
if [ -n "${with_tests:-}" ] && [ ! -f "$axe/node_modules/axe-core/axe.min.js" ]; then
    echo "Installing axe-core for the page's tests"
    npm ci --prefix "$axe" --no-audit --no-fund
fi

# A locale whose decimal point is a comma, for the test that reading a number ignores the
# locale; Debian's images have C.UTF-8 alone.
if [ -n "${with_tests:-}" ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Generating the de_DE.UTF-8 locale"
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
