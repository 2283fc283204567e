/*
 * Checks the channels that live mode rebuilds against a plain copy of them, by driving two
 * workbenches through the same steps. A Lesson sends each step to one bench through LiveChannels
 * and to the other directly, keeping beside the second a copy of the channel words from the last
 * YCbCr. After each step the two must agree in panes, planes and transform input, and LiveChannels
 * must be ready exactly when the copy exists. Chosen sequences cover the ways of losing the
 * channels, and a long random one mixes all the steps.
 */
#include "frontend/lesson/live_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "plane_bits.h"

namespace wavebench {
namespace {

// What live mode keeps only where the workbench no longer holds the channels must rebuild
// exactly as a copy taken at every YCbCr press does. Each step runs on two workbenches:
// one through LiveChannels, one beside a plain copy of the channels (the reference).
enum class Step { LoadA, LoadB, Split, YCbCr, Transform, Restore, Clear, Rebuild, Threshold };

// Within one build a seed gives the same picture each time. The order in which the three arguments
// draw their numbers is left to the compiler, so the pixels may differ between builds.
Picture testPicture(int seed) {
    Picture picture;
    picture.width = 100;
    picture.height = 90;
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int i = 0; i < picture.width * picture.height; ++i) {
        picture.pixels.push_back(colourWord(static_cast<int>(random() % 256),
                                            static_cast<int>(random() % 256),
                                            static_cast<int>(random() % 256)));
    }
    return picture;
}

// kept_ is the model of what LiveChannels should be able to rebuild: set by YCbCr, emptied by a
// load or by Clear, and left alone by the other steps.
class Lesson {
  public:
    void apply(Step step) {
        switch (step) {
            case Step::LoadA:
            case Step::LoadB: {
                const Picture picture = step == Step::LoadA ? pictureA_ : pictureB_;
                showPicture(bench_, picture);
                live_.pictureLoaded();
                showPicture(reference_, picture);
                kept_.reset();
                return;
            }
            case Step::Rebuild:
                // rebuild() must report true exactly when there are channels to bring back. With
                // none, the reference is left as it is, and the comparison after the step shows
                // whether the live bench was too.
                ASSERT_EQ(live_.rebuild(bench_), kept_.has_value());
                if (kept_) rebuildReference();
                return;
            case Step::Threshold: {
                // Counts 1, 2, ... 39, 0, 1, so each threshold differs from the one before and a
                // rebuild has a new setting to work with. Both benches get the same text.
                const std::string threshold = std::to_string(++thresholds_ % 40);
                bench_.settings[Channel::Y].threshold = threshold;
                reference_.settings[Channel::Y].threshold = threshold;
                return;
            }
            default:
                break;
        }
        const Command command = step == Step::Split       ? Command::Split
                                : step == Step::YCbCr     ? Command::YCbCr
                                : step == Step::Transform ? Command::Transform
                                : step == Step::Restore   ? Command::Restore
                                                          : Command::Clear;
        live_.run(bench_, command);
        runCommand(reference_, command);
        // Copied after the command has run, when the component panes hold the new channels. The
        // serial is kept with the words because the reference rebuild puts both back.
        if (command == Command::YCbCr) {
            std::array<std::vector<ColourWord>, 3> words;
            for (Channel c : kChannels) {
                words[static_cast<std::size_t>(c)] = reference_.panes[componentPane(c)].words();
            }
            kept_ = words;
            keptSerial_ = reference_.cycle.channelSerial;
        } else if (command == Command::Clear) {
            kept_.reset();
        }
    }

    // The rebuild as it was written with a copy at hand.
    void rebuildReference() {
        // Must come before the loops, while the panes still hold the words they are about to lose.
        keepTransformInput(reference_);
        for (Channel c : kChannels) {
            Pane& pane = reference_.panes[componentPane(c)];
            const std::vector<ColourWord>& words = (*kept_)[static_cast<std::size_t>(c)];
            for (int y = 0; y < pane.height(); ++y) {
                for (int x = 0; x < pane.width(); ++x) {
                    pane.pset(x, y, words[static_cast<std::size_t>(y) * pane.width() + x]);
                }
            }
        }
        // Set before Transform runs, so that it finds the panes marked as the analysed channels of
        // the copied YCbCr press and not as whatever was there last.
        reference_.cycle.channelSerial = keptSerial_;
        reference_.cycle.channels = ChannelOrigin::Analysed;
        runCommand(reference_, Command::Transform);
        runCommand(reference_, Command::Restore);
    }

    // The panes, the planes and the transform's input the figures read, after every step.
    void expectSame(const std::string& where) {
        ASSERT_EQ(live_.ready(), kept_.has_value()) << where;
        for (PaneId id : kAllPanes) {
            // Compared inside ASSERT_TRUE, so a failure names the step and the pane.
            ASSERT_TRUE(bench_.panes[id] == reference_.panes[id]) << where << ", " << paneName(id);
        }
        for (Channel c : kChannels) {
            ASSERT_TRUE(test::sameBits(bench_.wave(c), reference_.wave(c))) << where;
            const auto input = transformInput(bench_, c);
            const auto expected = transformInput(reference_, c);
            // With both ends given, std::equal also finds inputs of different length unequal.
            ASSERT_TRUE(std::equal(input.begin(), input.end(), expected.begin(), expected.end()))
                << where;
        }
    }

    void run(const std::vector<Step>& steps, const std::string& name) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            apply(steps[i]);
            // A failed ASSERT returns only from the function it stands in, so the loop has to ask
            // before going on; otherwise one difference would be reported again at each later
            // step.
            if (::testing::Test::HasFatalFailure()) return;
            expectSame(name + ", step " + std::to_string(i));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

  private:
    const Picture pictureA_ = testPicture(1);
    const Picture pictureB_ = testPicture(2);
    Workbench bench_;
    LiveChannels live_;
    Workbench reference_;
    std::optional<std::array<std::vector<ColourWord>, 3>> kept_;
    std::uint64_t keptSerial_ = 0;
    int thresholds_ = 0;
};

// Each way the workbench can lose the channels: a restore with no transform of them, a
// restore after a transform of the rebuilt channels (the kept input is replaced), a
// rebuild in that state, and the plain lesson where nothing needs copying.
TEST(LiveChannelsTest, RebuildsAsACopyWouldAfterEachWayOfLosingThem) {
    using enum Step;
    // In load_and_clear_forget both rebuilds come when nothing is kept, after LoadB and after
    // Clear, so they must report false and change nothing.
    const std::vector<std::pair<std::string, std::vector<Step>>> cases = {
        {"lesson", {LoadA, Split, YCbCr, Transform, Restore, Threshold, Rebuild, Rebuild}},
        {"restore_untransformed",
         {LoadA, Split, YCbCr, Transform, Restore, YCbCr, Restore, Threshold, Rebuild}},
        {"second_transform",
         {LoadA, Split, YCbCr, Transform, Restore, Transform, Restore, Threshold, Rebuild}},
        {"rebuild_after_second_transform",
         {LoadA, Split, YCbCr, Transform, Restore, Transform, Threshold, Rebuild, Restore,
          Rebuild}},
        {"rebuild_before_transform", {LoadA, Split, YCbCr, Threshold, Rebuild, Restore, Rebuild}},
        {"restored_rgb_analysed",
         {LoadA, Split, YCbCr, Transform, Restore, YCbCr, Transform, Restore, Threshold, Rebuild}},
        {"load_and_clear_forget",
         {LoadA, Split, YCbCr, LoadB, Rebuild, Split, YCbCr, Clear, Rebuild}},
    };
    for (const auto& [name, steps] : cases) {
        // A new Lesson for each case, so neither kept channels nor the threshold count pass from
        // one to the next.
        std::make_unique<Lesson>()->run(steps, name);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(LiveChannelsTest, RebuildsAsACopyWouldOverRandomLessons) {
    std::mt19937 random(24);
    std::vector<Step> steps;
    // The 9 is the number of Step values and must follow the enum, or a new step would not be
    // drawn. The fixed seed repeats the same lesson, so a reported step number can be found again.
    for (int i = 0; i < 600; ++i) steps.push_back(static_cast<Step>(random() % 9));
    std::make_unique<Lesson>()->run(steps, "random");
}

}  // namespace
}  // namespace wavebench
