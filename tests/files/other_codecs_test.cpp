// JPEG, JPEG 2000 and WebP through their libraries in memory, and their rows of a sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codec/commands.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/files/csv_writer.h"
#include "frontend/figures/figures_table.h"
#include "frontend/steps/usage.h"
#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Smooth ramps and one sharp square: every codec codes it well at a high setting and
// visibly worse at a low one.
Picture rampsAndSquare(int w, int h) {
    Picture picture{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool square = x > w / 4 && x < w / 2 && y > h / 4 && y < h / 2;
            const int r = square ? 230 : 20 + (200 * x) / std::max(1, w - 1);
            const int g = square ? 30 : 200 - (150 * y) / std::max(1, h - 1);
            const int b = (x + y) % 64 + 100;
            picture.pixels.push_back(r | g << 8 | b << 16);
        }
    }
    return picture;
}

// PSNR over all three colours, counted here from the levels.
double psnrOf(const Picture& a, const Picture& b) {
    double squares = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const double d = ((a.pixels[i] >> shift) & 0xFF) - ((b.pixels[i] >> shift) & 0xFF);
            squares += d * d;
        }
    }
    if (squares == 0) return INFINITY;
    return 10 * std::log10(255.0 * 255.0 * 3.0 * static_cast<double>(a.pixels.size()) / squares);
}

struct CodecCase {
    const char* name;
    OtherCodec codec;
    int low, high;    // a poor and a good setting
    Bytes signature;  // how the file starts
};

std::ostream& operator<<(std::ostream& out, const CodecCase& c) {
    return out << c.name;
}

class OtherCodecTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(OtherCodecTest, CodesAndDecodesInMemory) {
    const CodecCase& c = GetParam();
    const Picture picture = rampsAndSquare(128, 128);
    const CodedPicture poor = codeAndDecode(c.codec, picture, c.low);
    const CodedPicture good = codeAndDecode(c.codec, picture, c.high);
    for (const CodedPicture* coded : {&poor, &good}) {
        ASSERT_GE(coded->file.size(), c.signature.size());
        EXPECT_EQ(Bytes(coded->file.begin(), coded->file.begin() + c.signature.size()),
                  c.signature);
        EXPECT_EQ(coded->decoded.width, 128);
        EXPECT_EQ(coded->decoded.height, 128);
    }
    // A better setting costs more and gives back more.
    EXPECT_LT(poor.file.size(), good.file.size());
    EXPECT_LT(psnrOf(picture, poor.decoded), psnrOf(picture, good.decoded));
    EXPECT_GT(psnrOf(picture, good.decoded), 30.0);
    // The same bytes every time.
    EXPECT_EQ(codeAndDecode(c.codec, picture, c.high).file, good.file);
}

TEST_P(OtherCodecTest, OddSizes) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 1}, {3, 7}, {48, 40}, {128, 5}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const CodedPicture coded =
            codeAndDecode(GetParam().codec, rampsAndSquare(w, h), GetParam().high);
        EXPECT_EQ(coded.decoded.width, w);
        EXPECT_EQ(coded.decoded.height, h);
    }
}

TEST_P(OtherCodecTest, RefusesSettingsOutOfRange) {
    const OtherCodecRange range = otherCodecRange(GetParam().codec);
    EXPECT_THROW(codeAndDecode(GetParam().codec, rampsAndSquare(8, 8), range.low - 1),
                 OtherCodecError);
    EXPECT_THROW(codeAndDecode(GetParam().codec, rampsAndSquare(8, 8), range.high + 1),
                 OtherCodecError);
    EXPECT_THROW(codeAndDecode(GetParam().codec, Picture{}, GetParam().high), OtherCodecError);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, OtherCodecTest,
    ::testing::Values(CodecCase{"jpeg", OtherCodec::Jpeg, 5, 95, {0xFF, 0xD8, 0xFF}},
                      // SOC then SIZ: a bare J2K codestream.
                      CodecCase{"jpeg2000", OtherCodec::Jpeg2000, 192, 6, {0xFF, 0x4F, 0xFF, 0x51}},
                      CodecCase{"webp", OtherCodec::Webp, 5, 95, {'R', 'I', 'F', 'F'}}),
    [](const auto& info) { return std::string(info.param.name); });

// A foreign or damaged file is the library's refusal, never a crash or an exit.
TEST(OtherCodecs, DecodersRefuseForeignBytes) {
    const Bytes junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    EXPECT_THROW(adapters::jpegDecode(junk), OtherCodecError);
    EXPECT_THROW(adapters::jpeg2000Decode(junk), OtherCodecError);
    EXPECT_THROW(adapters::webpDecode(junk), OtherCodecError);
    const CodedPicture coded = codeAndDecode(OtherCodec::Jpeg, rampsAndSquare(32, 32), 50);
    EXPECT_THROW(adapters::jpegDecode(Bytes(coded.file.begin(), coded.file.begin() + 20)),
                 OtherCodecError);
}

// Another codec's row: the file's size and PSNR, and NaN with a reason for what only our
// coefficients have.
TEST(OtherCodecs, SweepRowFromTheFiguresTable) {
    const Picture picture = rampsAndSquare(150, 100);  // wider than a pane: its corner counts
    SweepSetting setting;
    setting.codec = SweepCodec::Jpeg;
    setting.codecSetting = 50;
    setting.realFile = true;
    const SweepMeasures m = measureOtherCodec(picture, setting);

    Picture corner{128, 100, {}};
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 128; ++x) corner.pixels.push_back(picture.at(x, y));
    }
    const CodedPicture coded = codeAndDecode(OtherCodec::Jpeg, corner, 50);
    const FigureInputs inputs{m, m.quality, &m.file};
    auto value = [&](const char* name) { return figureColumn(name)->value(inputs); };
    auto gap = [&](const char* name) { return figureColumn(name)->gap(inputs); };
    EXPECT_EQ(value("file_bytes"), static_cast<double>(coded.file.size()));
    EXPECT_EQ(value("file_bits_per_pixel"),
              8.0 * static_cast<double>(coded.file.size()) / (128 * 100));
    EXPECT_NEAR(value("psnr_overall"), psnrOf(corner, coded.decoded), 1e-9);
    EXPECT_EQ(value("file_psnr_overall"), value("psnr_overall"));
    EXPECT_EQ(value("compared_pixels"), 128.0 * 100);
    EXPECT_GT(value("ssim"), 0.5);
    for (const char* name : {"entropy_y", "zeroed_overall", "dropped_cr", "psnr_limited_overall"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::isnan(value(name)));
        EXPECT_EQ(gap(name), FiguresGap::OtherCodec);
    }
    // A plain cycle codes no file.
    const LossFigures none;
    const RebuildQuality noQuality;
    EXPECT_EQ(figureColumn("file_bytes")->gap({none, noQuality}), FiguresGap::NoFile);
    EXPECT_TRUE(std::isnan(figureColumn("file_bytes")->value({none, noQuality})));
}

// JPEG at a file size: the largest quality within the budget, one quality up over it, and
// quality 1 (not fitting) when nothing does. The budgets sit on, just below and around the
// sizes of real qualities.
TEST(OtherCodecs, LargestJpegWithin) {
    const Picture picture = rampsAndSquare(100, 80);
    auto sizeAt = [&](int quality) {
        return codeAndDecode(OtherCodec::Jpeg, picture, quality).file.size();
    };
    const std::vector<std::size_t> budgets = {0,           sizeAt(1) - 1,  sizeAt(1),
                                              sizeAt(40),  sizeAt(40) - 1, sizeAt(75) + 7,
                                              sizeAt(100), 1u << 30};
    for (std::size_t budget : budgets) {
        SCOPED_TRACE(budget);
        const JpegWithin found = largestJpegWithin(picture, budget);
        const CodedPicture at = codeAndDecode(OtherCodec::Jpeg, picture, found.quality);
        EXPECT_EQ(found.coded.file, at.file);
        EXPECT_EQ(found.coded.decoded.pixels, at.decoded.pixels);
        if (budget < sizeAt(1)) {
            EXPECT_FALSE(found.fits);
            EXPECT_EQ(found.quality, 1);
            continue;
        }
        EXPECT_TRUE(found.fits);
        EXPECT_LE(found.coded.file.size(), budget);
        for (int above = found.quality + 1; above <= 100; ++above) EXPECT_GT(sizeAt(above), budget);
    }
    EXPECT_THROW(largestJpegWithin(Picture{}, 1000), OtherCodecError);
}

// The zoom window's comparison on a picture smaller than a pane: the JPEG codes the
// picture's own corner, and its figures count that corner's pixels.
TEST(OtherCodecs, JpegBesideACycle) {
    Workbench bench;
    EXPECT_THROW(jpegBesideCycle(bench), UsageError);
    const Picture picture = rampsAndSquare(48, 40);
    showPicture(bench, picture);
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform}) {
        runCommand(bench, command);
    }
    EXPECT_THROW(jpegBesideCycle(bench), UsageError);  // not restored yet
    runCommand(bench, Command::Restore);

    const JpegBeside beside = jpegBesideCycle(bench);
    EXPECT_EQ(beside.ours.file, codeCycle(bench).file);
    const JpegWithin alone = largestJpegWithin(picture, beside.ours.file.size());
    EXPECT_EQ(beside.quality, alone.quality);
    EXPECT_EQ(beside.fits, alone.fits);
    EXPECT_EQ(beside.jpeg.bytes, static_cast<double>(alone.coded.file.size()));
    EXPECT_EQ(beside.jpeg.bitsPerPixel,
              8.0 * static_cast<double>(alone.coded.file.size()) / (48 * 40));
    EXPECT_NEAR(beside.jpeg.psnrOverall, psnrOf(picture, alone.coded.decoded), 1e-9);
    EXPECT_EQ(beside.decoded.point(47, 39), alone.coded.decoded.at(47, 39));
    EXPECT_EQ(beside.decoded.point(48, 0),
              bench.panes[PaneId::Picture1].point(48, 0));  // background
}

}  // namespace
}  // namespace wavebench
