// The sweep's rate-distortion summary: Bjøntegaard's figures on curves whose answer is
// known by hand, and the mean curve an exact picture cannot make infinite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frontend/sweep/bjontegaard.h"
#include "frontend/sweep/rd_curves.h"
#include "frontend/sweep/sweep_summary.h"

namespace wavebench {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// PSNR = 20 + 10 log10(rate) at rates 0.25 .. 4: a straight line a cubic fits exactly.
std::vector<RdPoint> line(double shiftDb = 0.0, double rateFactor = 1.0) {
    std::vector<RdPoint> points;
    for (double rate : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        points.push_back({rate * rateFactor, 20.0 + 10.0 * std::log10(rate) + shiftDb});
    }
    return points;
}

struct BdCase {
    const char* name;
    std::vector<RdPoint> curve;
    double bdRate, bdPsnr;
};

class KnownCurves : public ::testing::TestWithParam<BdCase> {};

TEST_P(KnownCurves, GiveTheFiguresWorkedByHand) {
    const Bjontegaard bd = bjontegaard(line(), GetParam().curve);
    EXPECT_NEAR(bd.bdRate, GetParam().bdRate, 1e-9);
    EXPECT_NEAR(bd.bdPsnr, GetParam().bdPsnr, 1e-9);
}

// 1.5 dB more at every rate is, on a line of 10 dB a decade, 10^-0.15 of the rate; half
// the rate for the same PSNR is 10 log10 2 dB more.
INSTANTIATE_TEST_SUITE_P(
    Bjontegaard, KnownCurves,
    ::testing::Values(BdCase{"same", line(), 0.0, 0.0},
                      BdCase{"up_1_5_db", line(1.5), 100.0 * (std::pow(10.0, -0.15) - 1.0), 1.5},
                      BdCase{"half_the_rate", line(0.0, 0.5), -50.0, 10.0 * std::log10(2.0)},
                      BdCase{"twice_the_rate", line(0.0, 2.0), 100.0, -10.0 * std::log10(2.0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bjontegaard, LeavesOutExactAndBeatenPoints) {
    std::vector<RdPoint> curve = line(1.5);
    curve.push_back({8.0, kInf});  // an exact rebuild
    curve.push_back({3.0, 10.0});  // costs more than 2 bpp for less
    curve.push_back({0.0, 5.0});   // no rate
    const Bjontegaard bd = bjontegaard(line(), curve);
    EXPECT_NEAR(bd.bdPsnr, 1.5, 1e-9);
    EXPECT_NEAR(bd.bdRate, 100.0 * (std::pow(10.0, -0.15) - 1.0), 1e-9);
}

TEST(Bjontegaard, NeedsFourPointsAndAnOverlap) {
    const std::vector<RdPoint> full = line();
    const std::vector<RdPoint> three(full.begin(), full.begin() + 3);
    EXPECT_TRUE(std::isnan(bjontegaard(line(), three).bdRate));
    EXPECT_TRUE(std::isnan(bjontegaard(three, line()).bdPsnr));
    // Rates 100 times higher: no rate in common, though the PSNRs overlap.
    const Bjontegaard apart = bjontegaard(line(), line(0.0, 100.0));
    EXPECT_TRUE(std::isnan(apart.bdPsnr));
}

PlotRow fileRow(std::size_t picture, SweepCodec codec, int setting, double rate, double psnr) {
    PlotRow row;
    row.pictureIndex = picture;
    row.picture = "p" + std::to_string(picture);
    row.setting.codec = codec;
    row.setting.codecSetting = setting;
    row.setting.realFile = true;
    row.fileBitsPerPixel = rate;
    row.filePsnr = psnr;
    return row;
}

// An exact picture counts as the highest PSNR no inexact one reaches, so the mean stays
// finite; the mean of finite PSNRs is their plain mean.
TEST(RdCurves, MeanOfAnExactPictureIsFinite) {
    const std::vector<PlotRow> rows = {
        fileRow(0, SweepCodec::Jpeg, 50, 1.0, kInf), fileRow(1, SweepCodec::Jpeg, 50, 3.0, 30.0),
        fileRow(0, SweepCodec::Jpeg, 10, 0.5, 31.0), fileRow(1, SweepCodec::Jpeg, 10, 1.5, 29.0)};
    const std::vector<CodecRdCurves> curves = codecRdCurves(rows, SweepPlot::Rate);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].pictures.size(), 2u);
    ASSERT_EQ(curves[0].mean.size(), 2u);
    EXPECT_EQ(curves[0].mean[0].x, 1.0);
    EXPECT_EQ(curves[0].mean[0].psnr, 30.0);
    const double cap = 10.0 * std::log10(255.0 * 255.0 * 3 * 128 * 128);
    EXPECT_NEAR(cap, 95.05, 0.005);
    EXPECT_EQ(curves[0].mean[1].x, 2.0);
    EXPECT_DOUBLE_EQ(curves[0].mean[1].psnr, (cap + 30.0) / 2);
    EXPECT_TRUE(std::isinf(curves[0].pictures[0].points[1].psnr));  // each picture's as it is
    EXPECT_EQ(settingLabel(curves[0].mean[1].setting), "q50");
}

PlotRow labRow(std::size_t picture, const std::string& config, const std::string& point,
               double rate, double psnr) {
    PlotRow row = fileRow(picture, SweepCodec::Lab, 0, rate, psnr);
    row.setting.labConfig = config;
    row.setting.labPoint = point;
    return row;
}

// Each configuration of the lab is a curve of its own, its points told apart by their
// point alone (a lab row's codecSetting is always 0); as the reference, the lab is its
// first configuration.
TEST(RdCurves, EachLabConfigurationIsACodecOfItsOwn) {
    const std::vector<std::string> points = {"rate=0.5bpp", "rate=1bpp", "rate=2bpp", "rate=4bpp"};
    std::vector<PlotRow> rows;
    const std::vector<RdPoint> base = line();
    for (std::size_t i = 0; i < points.size(); ++i) {
        rows.push_back(labRow(0, "wavelet=97", points[i], base[i + 1].rate, base[i + 1].psnr));
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        rows.push_back(labRow(0, "wavelet=53", points[i], base[i + 1].rate, base[i + 1].psnr - 2));
    }
    const std::vector<CodecRdCurves> curves = codecRdCurves(rows, SweepPlot::Rate);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curveName(curves[0]), "lab wavelet=97");
    EXPECT_EQ(curveName(curves[1]), "lab wavelet=53");
    ASSERT_EQ(curves[1].mean.size(), 4u);
    EXPECT_EQ(settingLabel(curves[1].mean[0].setting), "rate=0.5bpp");
    EXPECT_EQ(curves[1].mean[3].psnr, base[4].psnr - 2);

    const std::string json = sweepSummaryJson(rows, SweepCodec::Lab);
    EXPECT_NE(json.find("\"reference_lab\": \"wavelet=97\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"lab\": \"wavelet=53\""), std::string::npos) << json;
    // The reference against itself, then 2 dB below it at every rate.
    const auto meanBdPsnr = [&](std::size_t codec) {
        std::size_t at = 0;
        for (std::size_t i = 0; i <= codec; ++i) at = json.find("\"mean_of_pictures\"", at + 1);
        at = json.find("\"bd_psnr_db\": ", at);
        return std::stod(json.substr(at + 14));
    };
    EXPECT_EQ(meanBdPsnr(0), 0.0) << json;
    EXPECT_NEAR(meanBdPsnr(1), -2.0, 1e-9) << json;
}

TEST(RdCurves, SettingLabels) {
    SweepSetting ours;
    ours.thresholds = {16, 16, 16};
    EXPECT_EQ(settingLabel(ours), "t16");
    ours.thresholds = {10, 5, 10};
    EXPECT_EQ(settingLabel(ours), "t10/5/10");
    SweepSetting j2k;
    j2k.codec = SweepCodec::Jpeg2000;
    j2k.codecSetting = 24;
    EXPECT_EQ(settingLabel(j2k), "r24");
    SweepSetting lab;
    lab.codec = SweepCodec::Lab;
    lab.labConfig = "wavelet=97,step=4";
    EXPECT_EQ(settingLabel(lab), "wavelet=97,step=4");  // a configuration with its own point
}

}  // namespace
}  // namespace wavebench
