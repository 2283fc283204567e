#!/usr/bin/env bash
# Builds the Debian packages wavebench (the window), wavebench-cli (the twin) and
# python3-wavebench (the module) into dist/, installing what the build needs with apt-get
# first (debian/control's Build-Depends). The build runs in a copy of the project, so the
# working tree gets no debian/tmp, build folder or packages beside it.
#   package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# One version: project(... VERSION) in CMakeLists.txt, and debian/changelog's top entry.
version=$(bash tests/install/check_debian_version.sh "$root")

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

# dpkg-buildpackage and the compiler first; then dpkg-checkbuilddeps tells whether the
# Build-Depends are all there, and apt-get reads them from debian/control if not.
bash tools/install-deps.sh package
if ! dpkg-checkbuilddeps 2>/dev/null; then
    apt_get update
    apt_get build-dep ./
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/wavebench-$version
mkdir "$tree"
# Tracked and new files alike (what a fresh clone holds plus uncommitted work), never the
# build folders or dist/; outside a git checkout, the folder without them.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar -cf - --null -T - | tar -xf - -C "$tree"
else
    tar -cf - --exclude='./build*' --exclude=./dist --exclude=./out . | tar -xf - -C "$tree"
fi

# No tests in the package build (the test command runs them on the build tree), and no
# debug-symbol packages.
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck noddebs parallel=4" \
    dpkg-buildpackage --build=binary --no-sign)

mkdir -p dist
rm -f dist/wavebench_* dist/wavebench-cli_* dist/python3-wavebench_*
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes dist/
echo "Built into dist/:"
ls -1 dist/*_"$version"_*.deb
