#include "frontend/sweep/sweep_runner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontend/steps/step_runner.h"
#include "frontend/steps/usage.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;

Picture uniform(int level) {
    return {128, 128, std::vector<ColourWord>(128 * 128, colourWord(level, level, level))};
}

// Smooth ramps plus a checker, so every channel has detail of every size; levels stay
// within 16..234 so nothing is clipped by the split.
Picture textured() {
    Picture picture{128, 128, {}};
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int checker = ((x / 3 + y / 5) % 2) * 40;
            picture.pixels.push_back(
                colourWord(30 + x + checker / 2, 200 - y, 40 + (x + y) / 2 + checker));
        }
    }
    return picture;
}

// -p log2 p summed over a plane with `corner` coefficients of one non-zero value and the
// rest of the 128 x 128 region zero.
double cornerEntropy(int corner) {
    const double p = corner / 16384.0;
    return -(p * std::log2(p) + (1 - p) * std::log2(1 - p));
}

TEST(MeasureSettingTest, UniformGreyIsExact) {
    const SweepMeasures m = measureSetting(uniform(100), {{0, 0, 0}, {4, 5, 4}});
    for (double psnr : {m.psnr.red, m.psnr.green, m.psnr.blue, m.psnr.overall}) {
        EXPECT_TRUE(std::isinf(psnr) && psnr > 0) << psnr;
    }
    // Every detail is 0 after the transform, and was before it: threshold 0 drops none.
    for (const ThresholdEffect& effect : m.threshold) {
        EXPECT_EQ(effect.zeroed.share(), 1.0);
        EXPECT_EQ(effect.dropped.share(), 0.0);
    }
    EXPECT_EQ(m.thresholdOverall.dropped.share(), 0.0);
    // Only the averages corner is non-zero: 8 x 8 for four levels, 4 x 4 for five.
    EXPECT_NEAR(m.entropy[0], cornerEntropy(64), 1e-12);
    EXPECT_NEAR(m.entropy[1], cornerEntropy(16), 1e-12);
    EXPECT_NEAR(m.entropy[2], cornerEntropy(64), 1e-12);
    EXPECT_NEAR(m.entropyOverall, (2 * cornerEntropy(64) + cornerEntropy(16)) / 3, 1e-12);
}

TEST(MeasureSettingTest, ThresholdSharesPerChannel) {
    struct Case {
        SweepSetting setting;
        std::int64_t details;  // of all three channels
    };
    // Every coefficient lies within -255..255, so 256 zeroes every detail; a threshold of 0
    // or below drops none. Overall counts coefficients, not channels: (16384 - 64) +
    // (16384 - 16) + (16384 - 64) details with counts 4, 5, 4; one level leaves Y a 64 x 64
    // corner (12288 details), two a 32 x 32 one (15360), seven a 1 x 1 one (16383).
    const std::vector<Case> cases = {
        {{{256, 256, 256}, {4, 5, 4}}, 49008},
        {{{256, 256, 256}, {1, 7, 2}}, 12288 + 16383 + 15360},
        {{{256, 0, -5}, {4, 5, 4}}, 49008},
        {{{0, 256, 256}, {4, 1, 7}}, 16320 + 12288 + 16383},
    };
    for (const Case& c : cases) {
        const SweepMeasures m = measureSetting(textured(), c.setting);
        const std::string note = ::testing::PrintToString(c.setting.thresholds);
        DetailCount zeroed;
        for (std::size_t i = 0; i < 3; ++i) {
            const ThresholdEffect& effect = m.threshold[i];
            if (c.setting.thresholds[i] >= 256) {
                EXPECT_EQ(effect.zeroed.share(), 1.0) << note;
                EXPECT_EQ(effect.energy.kept, 0.0) << note;
            }
            if (c.setting.thresholds[i] <= 0) {
                EXPECT_EQ(effect.dropped.count, 0) << note;
                EXPECT_EQ(effect.energy.share(), 1.0) << note;
            }
            zeroed += effect.zeroed;
        }
        EXPECT_EQ(m.thresholdOverall.zeroed, zeroed) << note;
        EXPECT_EQ(m.thresholdOverall.zeroed.details, c.details) << note;
    }
}

TEST(MeasureSettingTest, MatchesThePlainRun) {
    // Distinct thresholds and counts per channel: a channel mixed up shows here.
    const SweepSetting setting{{2, 8, 32}, {3, 5, 6}};
    const SweepMeasures m = measureSetting(textured(), setting);

    Workbench bench;
    std::vector<Step> steps;
    for (const std::string field :
         {"PogrCr=2", "PogrY=8", "PogrCb=32", "CountCr=3", "CountY=5", "CountCb=6"}) {
        steps.push_back(parseStep(field));
    }
    for (const Step& step : defaultSteps()) steps.push_back(step);
    runSteps(bench, textured(), steps);
    const Psnr psnr = colourPsnr(bench.panes[PaneId::Picture1], bench.panes[PaneId::PictureF]);
    EXPECT_EQ(m.psnr.red, psnr.red);
    EXPECT_EQ(m.psnr.green, psnr.green);
    EXPECT_EQ(m.psnr.blue, psnr.blue);
    EXPECT_EQ(m.psnr.overall, psnr.overall);
    EXPECT_TRUE(std::isfinite(m.psnr.overall));
    // The larger threshold drops more.
    EXPECT_GT(m.threshold[2].dropped.share(), m.threshold[0].dropped.share());
    const RebuildQuality quality = rebuildQuality(bench);
    EXPECT_EQ(m.quality.limitedPsnr.overall, quality.limitedPsnr.overall);
    EXPECT_EQ(m.quality.ssim.mean, quality.ssim.mean);
    EXPECT_LT(m.quality.ssim.mean, 1.0);
}

// Every figure of a row, bit for bit (no figure of these rows is NaN).
void expectSameFigures(const SweepMeasures& a, const SweepMeasures& b, const std::string& note) {
    const auto same = [&](double x, double y, const char* name) {
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << note << " " << name << ": " << x << " " << y;
    };
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(a.threshold[c].zeroed, b.threshold[c].zeroed) << note;
        EXPECT_EQ(a.threshold[c].dropped, b.threshold[c].dropped) << note;
        same(a.threshold[c].energy.before, b.threshold[c].energy.before, "energy before");
        same(a.threshold[c].energy.kept, b.threshold[c].energy.kept, "energy kept");
        same(a.entropy[c], b.entropy[c], "entropy");
    }
    same(a.psnr.overall, b.psnr.overall, "psnr");
    same(a.psnr.red, b.psnr.red, "psnr red");
    same(a.quality.limitedPsnr.overall, b.quality.limitedPsnr.overall, "limited psnr");
    same(a.quality.ssim.red, b.quality.ssim.red, "ssim red");
    same(a.quality.ssim.green, b.quality.ssim.green, "ssim green");
    same(a.quality.ssim.blue, b.quality.ssim.blue, "ssim blue");
    same(a.quality.ssim.mean, b.quality.ssim.mean, "ssim");
}

// A sweep's settings of one picture share the source's half of SSIM and the transforms at
// threshold 0, made by whichever setting comes first, on whichever thread: every row must
// be what the setting gives alone. Settings of several level counts per channel, run on
// four threads at once, in an order that returns to counts made before.
TEST(MeasureSettingTest, SharedWorkGivesEachSettingsOwnFigures) {
    const std::vector<SweepSetting> grid = {
        {{0, 0, 0}, {4, 5, 4}},  {{7, 3, 12}, {4, 5, 4}},      {{7, 3, 12}, {1, 7, 2}},
        {{40, 9, 0}, {4, 5, 4}}, {{2, 8, 32}, {3, 5, 6}},      {{255, 1, 5}, {1, 7, 2}},
        {{2, 8, 32}, {4, 1, 7}}, {{300, 300, 300}, {3, 5, 6}},
    };
    const Picture picture = textured();
    std::vector<SweepMeasures> alone;
    for (const SweepSetting& setting : grid) alone.push_back(measureSetting(picture, setting));
    SharedPictureWork shared;
    std::vector<SweepMeasures> together(grid.size() * 4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < grid.size(); ++i) {
                const std::size_t g = (i + t * 3) % grid.size();
                together[t * grid.size() + g] = measureSetting(picture, grid[g], shared);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < together.size(); ++i) {
        expectSameFigures(together[i], alone[i % grid.size()],
                          "setting " + std::to_string(i % grid.size()));
    }
}

class SweepFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::string path(const std::string& name) const {
        return (fs::path(dir_.path().toStdString()) / name).string();
    }

    std::string writePicture(const std::string& name, int seed) {
        QImage image(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                image.setPixel(x, y,
                               qRgb((x * seed) % 200 + 20, (y * 3 + seed * 17) % 200 + 20,
                                    ((x ^ y) + seed * 40) % 200 + 20));
            }
        }
        EXPECT_TRUE(image.save(QString::fromStdString(path(name)), "PNG"));
        return path(name);
    }

    void writeText(const std::string& name) { std::ofstream(path(name)) << "not a picture\n"; }

  private:
    QTemporaryDir dir_;
};

TEST_F(SweepFolderTest, VisibleFilesByName) {
    writePicture("b.png", 1);
    writePicture("a.png", 2);
    writePicture(".hidden.png", 3);
    writeText("z.txt");
    fs::create_directory(path("sub"));
    writePicture("sub/c.png", 4);
    const std::string single = writePicture("sub/single.png", 5);

    const std::string folder = path("");
    const std::vector<std::string> pictures = sweepPictures({single, folder});
    const std::vector<std::string> expected = {single, (fs::path(folder) / "a.png").string(),
                                               (fs::path(folder) / "b.png").string(),
                                               (fs::path(folder) / "z.txt").string()};
    EXPECT_EQ(pictures, expected);
}

TEST_F(SweepFolderTest, RefusesMissingOrEmpty) {
    fs::create_directory(path("only-hidden"));
    writeText("only-hidden/.x.png");
    fs::create_directory(path("empty"));
    for (const std::string& input : {path("missing.png"), path("only-hidden"), path("empty")}) {
        EXPECT_THROW(sweepPictures({input}), UsageError) << input;
    }
}

TEST_F(SweepFolderTest, SkipsUnreadableInOrder) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(writePicture("p" + std::to_string(i) + ".png", i + 1));
    writeText("broken.png");
    pictures.insert(pictures.begin() + 2, path("broken.png"));
    const std::vector<SweepSetting> grid = {
        {{0, 0, 0}, {4, 5, 4}}, {{16, 4, 64}, {2, 3, 7}}, {{128, 128, 128}, {4, 5, 4}}};

    const SweepOutcome one = runSweep(pictures, grid, 1, loadPictureFile);
    const SweepOutcome many = runSweep(pictures, grid, 8, loadPictureFile);

    ASSERT_EQ(one.skipped.size(), 1u);
    EXPECT_NE(one.skipped[0].find("broken.png"), std::string::npos) << one.skipped[0];
    EXPECT_EQ(many.skipped, one.skipped);
    ASSERT_EQ(one.rows.size(), 6 * grid.size());
    ASSERT_EQ(many.rows.size(), one.rows.size());
    for (std::size_t i = 0; i < one.rows.size(); ++i) {
        const std::size_t picture = i / grid.size() < 2 ? i / grid.size() : i / grid.size() + 1;
        EXPECT_EQ(one.rows[i].picture, pictures[picture]);
        EXPECT_EQ(one.rows[i].pictureIndex, picture);
        EXPECT_EQ(one.rows[i].setting, grid[i % grid.size()]);
        EXPECT_EQ(many.rows[i].picture, one.rows[i].picture);
        EXPECT_EQ(many.rows[i].setting, one.rows[i].setting);
        EXPECT_EQ(many.rows[i].measures.psnr.overall, one.rows[i].measures.psnr.overall);
        EXPECT_EQ(many.rows[i].measures.thresholdOverall.dropped,
                  one.rows[i].measures.thresholdOverall.dropped);
        EXPECT_EQ(many.rows[i].measures.entropyOverall, one.rows[i].measures.entropyOverall);
    }
}

// The layer knows no decoder of its own: whatever the front end passes decides what is read.
// A refusal (std::runtime_error, as PictureLoadError is) skips the picture with its message;
// anything else is a fault and reaches the caller.
TEST(SweepDecoderTest, RefusalSkipsFaultPropagates) {
    const std::vector<SweepSetting> grid = {{{0, 0, 0}, {4, 5, 4}}, {{8, 8, 8}, {1, 2, 3}}};
    const PictureDecoder decode = [](const std::string& path) -> Picture {
        if (path == "refused") throw std::runtime_error("\"refused\": not a picture");
        if (path == "fault") throw std::logic_error("decoder fault");
        return uniform(path == "dark" ? 20 : 200);
    };
    for (unsigned jobs : {1u, 3u}) {
        const SweepOutcome outcome = runSweep({"dark", "refused", "light"}, grid, jobs, decode);
        EXPECT_EQ(outcome.skipped, (std::vector<std::string>{"\"refused\": not a picture"}));
        ASSERT_EQ(outcome.rows.size(), 4u);
        const std::size_t indices[] = {0, 0, 2, 2};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(outcome.rows[i].pictureIndex, indices[i]);
            EXPECT_EQ(outcome.rows[i].setting, grid[i % 2]);
        }
        // What the decoder gave is what was measured: a uniform grey comes back exactly.
        EXPECT_TRUE(std::isinf(outcome.rows[2].measures.psnr.overall));
        EXPECT_THROW(runSweep({"dark", "fault"}, grid, jobs, decode), std::logic_error);
    }
}

// A stopped sweep gives the part of the table that is final: whole pictures from the first
// on, skipped ones among them, up to the first picture not finished.
TEST(SweepStopTest, GivesTheFinishedPicturesInOrder) {
    const std::vector<SweepSetting> grid = {{{0, 0, 0}, {4, 5, 4}}, {{8, 8, 8}, {1, 2, 3}}};
    const PictureDecoder decode = [](const std::string& path) -> Picture {
        if (path == "refused") throw std::runtime_error("\"refused\": not a picture");
        return uniform(static_cast<int>(path.size()) * 20);
    };
    const std::vector<std::string> pictures = {"a", "refused", "bb", "ccc", "dddd"};
    const SweepOutcome whole = runSweep(pictures, grid, 1, decode);
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(whole.picturesDone, pictures.size());

    // One thread, stopped by the hook once the second readable picture is done.
    std::atomic<bool> stop{false};
    std::vector<std::string> journal;
    std::vector<std::size_t> skipped;
    SweepHooks hooks;
    hooks.stop = &stop;
    hooks.pictureDone = [&](const std::vector<SweepRow>& rows) {
        ASSERT_EQ(rows.size(), grid.size());
        journal.push_back(rows.front().picture);
        if (journal.size() == 2) stop = true;
    };
    hooks.pictureSkipped = [&](std::size_t index, const std::string& message) {
        EXPECT_EQ(message, "\"refused\": not a picture");
        skipped.push_back(index);
    };
    const SweepOutcome part = runSweep(pictures, grid, 1, decode, {}, hooks);
    EXPECT_TRUE(part.stopped);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "bb"}));
    EXPECT_EQ(skipped, (std::vector<std::size_t>{1}));
    EXPECT_EQ(part.picturesDone, 3u);  // a, refused, bb
    EXPECT_EQ(part.skipped, whole.skipped);
    ASSERT_EQ(part.rows.size(), 2 * grid.size());
    for (std::size_t i = 0; i < part.rows.size(); ++i) {
        EXPECT_EQ(part.rows[i].picture, whole.rows[i].picture);
        EXPECT_EQ(part.rows[i].setting, whole.rows[i].setting);
        EXPECT_EQ(part.rows[i].measures.psnr.overall, whole.rows[i].measures.psnr.overall);
    }

    // Stopped before it began: nothing is final.
    stop = true;
    SweepHooks stopOnly;
    stopOnly.stop = &stop;
    const SweepOutcome none = runSweep(pictures, grid, 3, decode, {}, stopOnly);
    EXPECT_TRUE(none.stopped);
    EXPECT_EQ(none.picturesDone, 0u);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.skipped.empty());
}

}  // namespace
}  // namespace wavebench
