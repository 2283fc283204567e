#pragma once

#include <QByteArray>

#include <vector>

namespace wavebench::test {

// One small picture file in one of the formats the loader reads.
struct FormatSample {
    const char* name;  // a few words, usable in a test name
    QByteArray bytes;
};

// The patterned picture of kSampleWidth x kSampleHeight in every format the loader reads:
// through Qt's writers where there is one, by hand where Qt only reads (GIF, TGA, MNG,
// SVG). Rows of different colours, so a picture decoded only in part shows where it ends.
inline constexpr int kSampleWidth = 24;
inline constexpr int kSampleHeight = 20;
std::vector<FormatSample> formatSamples();

}  // namespace wavebench::test
