#!/usr/bin/env bash
# Prints the project's version, project(wavebench VERSION ...) in CMakeLists.txt, after
# checking that debian/changelog's newest entry is of the same version, so a new version
# cannot be packaged without its changelog entry. A Debian-only change may add "+N".
#   check_debian_version.sh SOURCE_DIR
set -euo pipefail
source=$1
project=$(sed -n 's/^project(wavebench VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$source/CMakeLists.txt")
debian=$(sed -n '1s/^wavebench (\([^)]*\)) .*/\1/p' "$source/debian/changelog")
if [ -z "$project" ]; then
    echo "no project(wavebench VERSION ...) in $source/CMakeLists.txt" >&2
    exit 1
fi
if [ -z "$debian" ]; then
    echo "debian/changelog does not begin with a wavebench (VERSION) entry" >&2
    exit 1
fi
if [ "${debian%%+*}" != "$project" ]; then
    echo "debian/changelog's newest entry is $debian, the project's version $project:" \
        "add an entry for $project (dch -v $project)" >&2
    exit 1
fi
echo "$project"
