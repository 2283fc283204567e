// Extreme texts typed into the settings fields: very long digit runs, numbers beyond the
// double range, signs alone, control characters and invalid UTF-8. One table says what
// each text does as a level count and as a threshold; the core is checked on every row
// and the twin on every row that fits in one command-line argument.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "codec/commands.h"
#include "twin_process.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;

struct FieldTextCase {
    const char* label;
    std::string text;
    std::string countAfter;  // the level-count text after the correction
    int levelCount;          // what the codec then runs
    int threshold;           // the same text in a threshold field
};

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

const FieldTextCase kCases[] = {
    {"MebibyteOfDigits", repeat('9', 1 << 20), "7", 7, 32767},
    {"HundredThousandDigits", repeat('8', 100000), "7", 7, 32767},
    {"NegativeHundredThousandDigits", "-" + repeat('8', 100000), "1", 1, -32768},
    {"BeyondDoubleRange", "1" + repeat('0', 400), "7", 7, 32767},
    {"NegativeBeyondDoubleRange", "-1" + repeat('0', 400), "1", 1, -32768},
    {"BelowSmallestDouble", "0." + repeat('0', 400) + "1", "1", 1, 0},
    {"SevenAndAHairUnderDoublePrecision", "7.0000000000000000001", "7.0000000000000000001", 7, 7},
    {"SevenAndAHundredth", "7.01", "7", 7, 7},
    {"PlusAlone", "+", "1", 1, 0},
    {"MinusAlone", "-", "1", 1, 0},
    {"PointAlone", ".", "1", 1, 0},
    {"MinusZero", "-0", "1", 1, 0},
    {"BlanksOnly", " \t ", "1", 1, 0},
    {"ControlCharacters", "\x01\x02\x1b[2J", "1", 1, 0},
    {"DigitThenBell", "3\x07\t", "3\x07\t", 3, 3},
    {"NewlineInside", "5\n6", "5\n6", 5, 5},
    {"InvalidUtf8", "\xff\xfe\xfd", "1", 1, 0},
    {"DigitThenCutUtf8", "5\xc3", "5\xc3", 5, 5},
    {"CyrillicAfterDigit", "2кот", "2кот", 2, 2},
    {"FullwidthDigit", "\xef\xbc\x95", "1", 1, 0},  // U+FF15, no ASCII digit
    {"DigitThenNul",
     std::string("6\0"
                 "9",
                 3),
     std::string("6\0"
                 "9",
                 3),
     6, 6},
    {"JustAbove16Bits", "32767.5", "7", 7, 32767},
    {"JustBelow16Bits", "-32768.5", "1", 1, -32768},
    {"FarAbove16Bits", "99999", "7", 7, 32767},
    {"FarBelow16Bits", "-99999", "1", 1, -32768},
};

void PrintTo(const FieldTextCase& c, std::ostream* out) {
    *out << c.label;
}

class FieldText : public ::testing::TestWithParam<FieldTextCase> {};

TEST_P(FieldText, InTheCore) {
    const FieldTextCase& c = GetParam();
    auto bench = std::make_unique<Workbench>();
    for (Channel channel : kChannels) {
        bench->settings[channel] = {c.text, c.text};
    }
    // A whole cycle runs on these texts; the restore corrects the counts again.
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(*bench, command);
    }
    for (Channel channel : kChannels) {
        EXPECT_EQ(bench->settings[channel].levelCount, c.countAfter) << channelName(channel);
        EXPECT_EQ(ReadLevelCount(bench->settings, channel), c.levelCount);
        EXPECT_EQ(bench->settings[channel].threshold, c.text) << "a threshold is never corrected";
        EXPECT_EQ(ReadThreshold(bench->settings, channel), c.threshold);
    }
}

// Linux takes at most 128 KiB in one argument and none holding a NUL byte.
bool fitsOneArgument(const std::string& text) {
    return text.size() < 100000 + 16 && text.find('\0') == std::string::npos;
}

TEST_P(FieldText, InTheTwin) {
    const FieldTextCase& c = GetParam();
    if (!fitsOneArgument(c.text)) {
        GTEST_SKIP() << "no command line carries this text: Linux takes at most 128 KiB in one "
                        "argument and no NUL byte";
    }
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path dir = temp.path().toStdString();
    // Strong detail everywhere: a threshold of 0 or below keeps every coefficient, 32767
    // drops them all.
    QImage picture(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) picture.setPixel(x, y, (x + y) % 2 ? 0xFFF0F0F0 : 0xFF202020);
    }
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "check.png").string())));

    const test::TwinRun run = test::runTwin({"check.png", "CountY=" + c.text, "PogrY=" + c.text,
                                             "load", "split", "ycbcr", "transform", "--out", "out"},
                                            dir, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::slurp(dir / "out" / "settings.txt"), "PogrCr=10\nCountCr=4\nPogrY=" + c.text +
                                                             "\nCountY=" + c.countAfter +
                                                             "\nPogrCb=10\nCountCb=4\n");
    if (c.threshold == 32767) {
        EXPECT_NE(run.out.find(", Y 100.00 %"), std::string::npos) << run.out;
    } else if (c.threshold <= 0) {
        EXPECT_NE(run.out.find(", Y 0.00 %"), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FieldText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wavebench
