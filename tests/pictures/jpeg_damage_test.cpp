// Whole JPEGs decode to the bits they always did; damaged ones are refused with the reason.

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "fixture_files.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

using test::FixtureDir;
using test::utf8;

const QString kCorpus = QStringLiteral(WAVEBENCH_JPEG_CORPUS_DIR);
const QString kSamples = QStringLiteral(WAVEBENCH_SAMPLES_DIR);

// FNV-1a 64 over the colour words' little-endian bytes, as decoded.txt records them.
std::uint64_t digestOf(const Picture& picture) {
    std::uint64_t hash = 1469598103934665603ull;
    for (ColourWord word : picture.pixels) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (std::uint64_t(word) >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Where the first scan's entropy-coded data starts, past its SOS header.
qsizetype scanStart(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    EXPECT_GT(sos, 0);
    return sos + 2 + (std::uint8_t(jpeg[sos + 2]) << 8 | std::uint8_t(jpeg[sos + 3]));
}

TEST(JpegCorpus, WholeFilesDecodeAsTheyAlwaysDid) {
    std::ifstream list((kCorpus + "/decoded.txt").toStdString());
    ASSERT_TRUE(list) << "decoded.txt";
    int checked = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, size, digest;
        fields >> name >> size >> digest;
        const QString path = name.rfind("samples/", 0) == 0
                                 ? kSamples + "/" + QString::fromStdString(name.substr(8))
                                 : kCorpus + "/" + QString::fromStdString(name);
        SCOPED_TRACE(name);
        try {
            const Picture picture = loadPictureFile(utf8(path));
            EXPECT_EQ(std::to_string(picture.width) + "x" + std::to_string(picture.height), size);
            char text[17];
            std::snprintf(text, sizeof text, "%016llx",
                          static_cast<unsigned long long>(digestOf(picture)));
            EXPECT_EQ(text, digest);
        } catch (const PictureLoadError& error) {
            ADD_FAILURE() << "refused: " << error.what();
        }
        ++checked;
    }
    // Every JPEG of the corpus folder and of the samples has its line.
    const int files = int(QDir(kCorpus).entryList({"*.jpg"}, QDir::Files).size() +
                          QDir(kSamples).entryList({"*.jpg"}, QDir::Files).size());
    EXPECT_EQ(checked, files);
}

struct Damage {
    const char* name;
    const char* source;  // a file of the corpus
    std::function<QByteArray(QByteArray)> damage;
    const char* reason;  // in the message
};

void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

// The first frame header's size fields, set to width x height.
QByteArray withSize(QByteArray jpeg, int width, int height) {
    qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0) sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    EXPECT_GT(sof, 0);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// The file cut at a share of its entropy-coded data, with or without its end marker put
// back after the cut.
std::function<QByteArray(QByteArray)> cutAt(double share, bool endMarker) {
    return [=](QByteArray jpeg) {
        const qsizetype start = scanStart(jpeg);
        QByteArray cut = jpeg.left(start + qsizetype(double(jpeg.size() - start) * share));
        if (endMarker) cut += QByteArray("\xFF\xD9", 2);
        return cut;
    };
}

// `length` bytes from the middle of the first scan overwritten with noise (a fixed
// xorshift sequence, never FF, so the file keeps its markers and its length).
std::function<QByteArray(QByteArray)> noiseAt(double share, int length) {
    return [=](QByteArray jpeg) {
        const qsizetype start = scanStart(jpeg);
        const qsizetype at = start + qsizetype(double(jpeg.size() - start) * share);
        std::uint32_t state = 0x2545F491u;
        for (qsizetype i = at; i < at + length; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            jpeg[i] = char(state % 255);
        }
        return jpeg;
    };
}

class DamagedJpeg : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedJpeg, IsRefusedWithItsReason) {
    const Damage& c = GetParam();
    const QByteArray whole = bytesOf(kCorpus + "/" + c.source);
    FixtureDir dir;
    const QString path = dir.writeBytes(QStringLiteral("damaged.jpg"), c.damage(whole));
    try {
        const Picture picture = loadPictureFile(utf8(path));
        ADD_FAILURE() << "loaded as " << picture.width << " x " << picture.height;
    } catch (const PictureLoadError& error) {
        EXPECT_EQ(error.reason(), PictureLoadReason::Damaged);
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
}

constexpr char kCutShort[] = "the JPEG data is truncated";
constexpr char kCorrupt[] = "the JPEG data is corrupt";

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedJpeg,
    ::testing::Values(
        // Cut in half with the end marker put back: libjpeg shows the rest as grey.
        Damage{"HalfWithEndMarker", "baseline-420.jpg", cutAt(0.5, true), kCutShort},
        Damage{"HalfProgressiveWithEndMarker", "progressive.jpg", cutAt(0.5, true), kCutShort},
        Damage{"HalfArithmeticWithEndMarker", "arithmetic.jpg", cutAt(0.5, true), kCutShort},
        Damage{"HalfWithRestartsAndEndMarker", "restart-interval.jpg", cutAt(0.5, true), kCutShort},
        // Below the corner the pane shows: only a pass over the whole file sees it.
        Damage{"CutBelowTheCornerWithEndMarker", "photo-640x480.jpg", cutAt(0.9, true), kCutShort},
        Damage{"CutWithoutEndMarker", "baseline-422.jpg", cutAt(0.6, false),
               "truncated (the file ends before its end-of-image marker)"},
        Damage{"OnlyTheEndMarkerMissing", "grey.jpg",
               [](QByteArray jpeg) { return jpeg.left(jpeg.size() - 2); },
               "truncated (the file ends before its end-of-image marker)"},
        // A header claiming far more than the data holds: only its first rows are right.
        Damage{"HeaderOf65500Squared", "baseline-444.jpg",
               [](QByteArray jpeg) { return withSize(std::move(jpeg), 65500, 65500); },
               "the JPEG header claims 65500 x 65500 pixels, more than its"},
        Damage{"HeaderOfMoreRows", "standard-tables.jpg",
               [](QByteArray jpeg) { return withSize(std::move(jpeg), 300, 1200); }, kCutShort},
        // Full length, data overwritten: once refused as lacking its end marker.
        Damage{"NoiseInTheCorner", "baseline-420.jpg", noiseAt(0.1, 200), kCorrupt},
        Damage{"NoiseBelowTheCorner", "photo-640x480.jpg", noiseAt(0.8, 64), kCorrupt},
        Damage{"NoiseInAProgressiveScan", "progressive.jpg", noiseAt(0.05, 64), kCorrupt},
        // Structure libjpeg gives up on.
        Damage{"TwoFrameHeaders", "baseline-420.jpg",
               [](QByteArray jpeg) {
                   const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
                   EXPECT_GT(sof, 0);
                   const int length =
                       std::uint8_t(jpeg[sof + 2]) << 8 | std::uint8_t(jpeg[sof + 3]);
                   jpeg.insert(sof, jpeg.mid(sof, 2 + length));
                   return jpeg;
               },
               "the JPEG data cannot be decoded (Invalid JPEG file structure: two SOF markers)"},
        Damage{"WrongRestartMarker", "restart-interval.jpg",
               [](QByteArray jpeg) {
                   const qsizetype rst = jpeg.indexOf(QByteArray("\xFF\xD2", 2));
                   EXPECT_GT(rst, 0);
                   jpeg[rst + 1] = char(0xD6);
                   return jpeg;
               },
               kCorrupt}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavebench
