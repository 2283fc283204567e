#pragma once

// Decompression bombs, one or more per picture format the loader reads: small files (at
// most a few megabytes, made in well under a second) whose decoding, left unbounded, would
// take a gigabyte or more.

#include <QByteArray>

#include <vector>

namespace wavebench::test {

struct Bomb {
    const char* name;    // the file's name, its extension the format's
    const char* reason;  // a part of the twin's refusal; empty: the file loads
    QByteArray (*make)();
};

const std::vector<Bomb>& bombs();

// An SVG of one path with `segments` line segments: a large text, one element.
QByteArray svgOfLongPath(int segments);

}  // namespace wavebench::test
