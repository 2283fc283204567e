#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "colour/picture.h"

namespace wavebench::bench {

// A 128 x 128 photograph-like picture made in code: smooth gradients, a few hard edges
// and mild noise, so that thresholds drop some details and keep others. It is the same
// on every run, and serves when no picture file is given.
Picture syntheticPicture();

// The picture the benchmarks run on: the file's decoded top-left corner when a path is
// given, the synthetic picture otherwise.
Picture benchPicture(const std::string& path);

// The command line with our own --picture=FILE taken out: the file (empty without one) and
// the other arguments, the program's name first, for Google Benchmark to read.
struct PictureOption {
    std::string path;
    std::vector<char*> rest;
};
PictureOption takePictureOption(int argc, char** argv);

// Makes benchPicture(path) the picture every benchmark of the program runs on and names it
// in the report's context. The application object must exist, as the image plugins are
// found through it. False after saying on stderr, as `program`, why the file cannot be used.
bool setBenchPicture(const std::string& path, std::string_view program);

// The picture setBenchPicture made.
const Picture& picture();

// A benchmark program's whole main: --picture=FILE taken out, the application object made,
// the picture set, then Google Benchmark on the rest of the command line. Its exit status.
int runPictureBenchmarks(int argc, char** argv, std::string_view program);

}  // namespace wavebench::bench
