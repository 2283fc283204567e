#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace wavebench {
namespace {

TEST(ArgumentsTest, StepsDefaultToTheFullCycle) {
    const RunRequest request = parseArguments({"kot.png", "--out", "out"});
    EXPECT_EQ(request.picture, "kot.png");
    EXPECT_EQ(request.outDir, "out");
    ASSERT_EQ(request.steps.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<LoadStep>(request.steps[0]));
    EXPECT_EQ(std::get<Command>(request.steps[4]), Command::Restore);
}

TEST(ArgumentsTest, FieldTextsAsTyped) {
    const RunRequest request = parseArguments(
        {"-odd name.png", "CountY=4", "PogrCr=2,5", "PogrY=", "PogrCb==x", "split", "--out=dir"});
    EXPECT_EQ(request.picture, "-odd name.png");
    ASSERT_EQ(request.steps.size(), 5u);
    const auto& countY = std::get<FieldStep>(request.steps[0]);
    EXPECT_EQ(countY.field.channel, Channel::Y);
    EXPECT_EQ(countY.field.field, SettingsField::LevelCount);
    EXPECT_EQ(countY.text, "4");
    EXPECT_EQ(std::get<FieldStep>(request.steps[1]).text, "2,5");
    EXPECT_EQ(std::get<FieldStep>(request.steps[2]).text, "");
    EXPECT_EQ(std::get<FieldStep>(request.steps[3]).text, "=x");
    EXPECT_EQ(std::get<Command>(request.steps[4]), Command::Split);
}

TEST(ArgumentsTest, DoubleDashEndsTheOptions) {
    const RunRequest request = parseArguments({"--out", "o", "--", "--help.png", "clear"});
    EXPECT_FALSE(request.help);
    EXPECT_EQ(request.picture, "--help.png");
    EXPECT_EQ(std::get<Command>(request.steps[0]), Command::Clear);
}

TEST(ArgumentsTest, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--out", "o"},
        {"kot.png"},
        {"kot.png", "--out"},
        {"kot.png", "--frobnicate", "--out", "o"},
        {"kot.png", "spilt", "--out", "o"},
        {"kot.png", "PogrX=3", "--out", "o"},
        {"kot.png", "=3", "--out", "o"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(parseArguments(arguments), UsageError)
            << (arguments.empty() ? std::string("(none)") : arguments.front());
    }
}

TEST(ArgumentsTest, HelpWinsOverEverythingElse) {
    EXPECT_TRUE(parseArguments({"--help"}).help);
    EXPECT_TRUE(parseArguments({"x", "nonsense", "--help"}).help);
    EXPECT_TRUE(parseArguments({"x", "-h"}).help);
    EXPECT_FALSE(parseArguments({"--out", "o", "--", "-h"}).help);
}

}  // namespace
}  // namespace wavebench
