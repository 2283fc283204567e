#!/usr/bin/env bash
# Installs the Debian 12 packages the workbench needs, leaving those already present alone,
# so this is quick on a prepared machine.
#   install-deps.sh window [PACKAGE ...]  what building and running the window needs
#   install-deps.sh [PACKAGE ...]         that, plus what the tests, benchmarks and fuzzers need
set -euo pipefail

window_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-image-formats-plugins qt6-qpa-plugins fonts-dejavu-core libhwy-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
)

if [ "${1:-}" = window ]; then
    shift
    packages=("${window_packages[@]}" "$@")
else
    packages=("${window_packages[@]}" "${test_packages[@]}" "$@")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
