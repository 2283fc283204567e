// Files cut short, in every format the loader reads: what a cut file shows depends on its
// bytes alone. It is refused as damaged, or shows the part that decoded, every pixel either
// the whole file's or the pane background; and it shows the same after another picture has
// left its pixels in freed memory.

#include <QCryptographicHash>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

#include "colour/colour_word.h"
#include "fixture_files.h"
#include "format_samples.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

using test::FixtureDir;
using test::utf8;

// What a load gives, as words to compare: the picture's words, or the error's kind and
// message.
struct Outcome {
    bool loaded = false;
    Picture picture;
    PictureLoadReason reason{};
    std::string message;

    bool operator==(const Outcome& other) const {
        return loaded == other.loaded && picture.width == other.picture.width &&
               picture.height == other.picture.height && picture.pixels == other.picture.pixels &&
               message == other.message;
    }
};

// With `sha256`, by the loader that reads the file once into memory and digests it.
Outcome load(const QString& file, std::string* sha256 = nullptr) {
    Outcome outcome;
    try {
        outcome.picture = sha256 != nullptr ? loadPictureFileWithDigest(utf8(file), *sha256)
                                            : loadPictureFile(utf8(file));
        outcome.loaded = true;
    } catch (const PictureLoadError& error) {
        outcome.reason = error.reason();
        outcome.message = error.what();
    }
    return outcome;
}

// Loads a noise picture of the pane's size, so the freed memory the next decoder may be
// given holds colours that no cut sample has.
void loadSomethingElse(const FixtureDir& dir) {
    QImage noise(128, 128, QImage::Format_ARGB32);
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            noise.setPixel(x, y, state | 0xFF000000u);
        }
    }
    for (const char* format : {"bmp", "png", "ppm"}) {
        ASSERT_TRUE(load(dir.writeImage(QStringLiteral("noise.") + format, noise, format)).loaded);
    }
}

// Cut at a share of the file, in eighths, or -n: n bytes short of the whole.
struct Cut {
    int eighths;
    int bytesShort;
};

constexpr Cut kCuts[] = {{1, 0}, {3, 0}, {4, 0}, {6, 0}, {8, 8}, {8, 1}};

qsizetype cutLength(qsizetype whole, Cut cut) {
    return cut.bytesShort > 0 ? whole - cut.bytesShort : whole * cut.eighths / 8;
}

}  // namespace
}  // namespace wavebench

namespace wavebench::test {
void PrintTo(const FormatSample& sample, std::ostream* out) {
    *out << sample.name;
}
}  // namespace wavebench::test

namespace wavebench {
namespace {

class CutFile : public testing::TestWithParam<test::FormatSample> {};

TEST_P(CutFile, ShowsOnlyWhatItHolds) {
    const test::FormatSample& sample = GetParam();
    FixtureDir dir;
    const Outcome whole = load(dir.writeBytes(QStringLiteral("whole"), sample.bytes));
    ASSERT_TRUE(whole.loaded) << whole.message;
    ASSERT_EQ(whole.picture.width, test::kSampleWidth);
    ASSERT_EQ(whole.picture.height, test::kSampleHeight);

    for (const Cut cut : kCuts) {
        const qsizetype length = cutLength(sample.bytes.size(), cut);
        SCOPED_TRACE(std::to_string(length) + " of " + std::to_string(sample.bytes.size()) +
                     " bytes");
        const QString file = dir.writeBytes(QStringLiteral("cut"), sample.bytes.left(length));
        loadSomethingElse(dir);
        const Outcome first = load(file);
        loadSomethingElse(dir);
        const Outcome second = load(file);
        EXPECT_TRUE(first == second) << "two loads of one file differ";

        if (!first.loaded) {
            // A cut so early that no format can be told is no picture at all.
            if (length >= 16) {
                EXPECT_EQ(first.reason, PictureLoadReason::Damaged) << first.message;
            }
            continue;
        }
        ASSERT_EQ(first.picture.width, whole.picture.width);
        ASSERT_EQ(first.picture.height, whole.picture.height);
        int foreign = 0;
        for (std::size_t i = 0; i < first.picture.pixels.size(); ++i) {
            const ColourWord word = first.picture.pixels[i];
            if (word != whole.picture.pixels[i] && word != kBackgroundWord) ++foreign;
        }
        EXPECT_EQ(foreign, 0) << "pixels neither the whole file's nor the background";
    }
}

// Decoded from the bytes read once, whole or cut, a file shows what the file itself shows
// (or is refused in the same words), and the digest is of those bytes.
TEST_P(CutFile, FromMemoryAsFromTheFile) {
    const test::FormatSample& sample = GetParam();
    FixtureDir dir;
    for (const Cut cut : kCuts) {
        const qsizetype length = cut.eighths == 8 && cut.bytesShort == 8
                                     ? sample.bytes.size()  // and once the whole file
                                     : cutLength(sample.bytes.size(), cut);
        SCOPED_TRACE(std::to_string(length) + " of " + std::to_string(sample.bytes.size()) +
                     " bytes");
        const QByteArray bytes = sample.bytes.left(length);
        const QString file = dir.writeBytes(QStringLiteral("file"), bytes);
        std::string sha256;
        const Outcome fromMemory = load(file, &sha256);
        EXPECT_TRUE(fromMemory == load(file)) << fromMemory.message;
        if (fromMemory.loaded) {
            EXPECT_EQ(
                sha256,
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CutFile, testing::ValuesIn(test::formatSamples()),
                         [](const testing::TestParamInfo<test::FormatSample>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wavebench
