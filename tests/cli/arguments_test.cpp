/*
 * Checks how command lines become a run request, a help or version mode, or a refusal. The first
 * tests look inside the result of parseArguments: the picture, the output folder and the ordered
 * steps, each either a load, a field setting or a command. The table at the end goes through
 * parseTwinArguments, which also takes lines starting with "sweep", and compares only the mode or
 * the exact words of the refusal.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace wavebench {
namespace {

// With no steps typed the request holds five, from the load to Restore. The size is asserted
// before the steps are indexed, so a shorter list ends the test instead of being read past its
// end.
TEST(ArgumentsTest, StepsDefaultToTheFullCycle) {
    const RunRequest request = parseArguments({"kot.png", "--out", "out"});
    EXPECT_EQ(request.picture, "kot.png");
    EXPECT_EQ(request.outDir, "out");
    ASSERT_EQ(request.steps.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<LoadStep>(request.steps[0]));
    EXPECT_EQ(std::get<Command>(request.steps[4]), Command::Restore);
}

// Settings alone do not count as a choice of steps: they stay in front and the five of the full
// cycle follow, so one setting gives 1 + 5 = 6 and two give 7. A single typed command, before or
// after no settings at all, turns the addition off.
TEST(ArgumentsTest, SettingsAloneAreFollowedByTheFullCycle) {
    struct Case {
        std::vector<std::string> steps;
        std::size_t settings;  // leading FIELD=TEXT steps
        std::size_t total;
    };
    const std::vector<Case> cases = {
        {{"CountY=3"}, 1, 6},
        {{"CountY=3", "PogrCr=2,5"}, 2, 7},
        {{"CountY=3", "split"}, 1, 2},  // a command given: only what is typed
        {{"clear"}, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"kot.png"};
        arguments.insert(arguments.end(), c.steps.begin(), c.steps.end());
        arguments.insert(arguments.end(), {"--out", "o"});
        const std::vector<Step> steps = parseArguments(arguments).steps;
        const std::string label = ::testing::PrintToString(c.steps);
        ASSERT_EQ(steps.size(), c.total) << label;
        for (std::size_t i = 0; i < c.settings; ++i) {
            EXPECT_TRUE(std::holds_alternative<FieldStep>(steps[i])) << label;
        }
        // Picks out the rows where the full cycle was added: its load must come straight after the
        // last setting. The row with "split" has 2 steps, not 1 + 5, and is left out.
        if (c.total == c.settings + 5) {
            EXPECT_TRUE(std::holds_alternative<LoadStep>(steps[c.settings])) << label;
            EXPECT_EQ(std::get<Command>(steps.back()), Command::Restore) << label;
        }
    }
}

// A single leading dash does not make the picture's name an option. A setting is cut at its first
// "=", so "PogrCb==x" has the text "=x" and "PogrY=" an empty one. The decimal comma comes through
// unchanged, as the text is not read as a number here. "--out=dir" adds no step, which leaves
// five.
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

// After "--" a word that starts with dashes is a plain argument, so "--help.png" becomes the
// picture and does not ask for help. The words after it are still read as steps.
TEST(ArgumentsTest, DoubleDashEndsTheOptions) {
    const RunRequest request = parseArguments({"--out", "o", "--", "--help.png", "clear"});
    EXPECT_EQ(request.mode, Mode::Run);
    EXPECT_EQ(request.picture, "--help.png");
    EXPECT_EQ(std::get<Command>(request.steps[0]), Command::Clear);
}

// In order: nothing at all, no picture, no output folder, "--out" without its value, an unknown
// option, a misspelt command, an unknown field and a setting with no field name. Each has to throw
// UsageError; the wording is compared in the table further down.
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

// Help is found even after a word that would be refused by itself. The last line shows the limit:
// after "--" the same "-h" is an ordinary argument, and the mode is Run.
TEST(ArgumentsTest, HelpWinsOverEverythingElse) {
    EXPECT_EQ(parseArguments({"--help"}).mode, Mode::Help);
    EXPECT_EQ(parseArguments({"x", "nonsense", "--help"}).mode, Mode::Help);
    EXPECT_EQ(parseArguments({"x", "-h"}).mode, Mode::Help);
    EXPECT_EQ(parseArguments({"--out", "o", "--", "-h"}).mode, Mode::Run);
}

// The plain run and sweep read by one set of rules: each row's command line, and what it
// must give, either a mode or the exact message of its refusal.
struct CommandLineCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits only.
    const char* name;
    std::vector<std::string> arguments;
    // Compared only in accepted rows; where a refusal is expected the test never looks at it.
    Mode mode;
    std::string refusal;  // empty: accepted
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// An accepted row compares the mode and stops there. A refused row must throw UsageError with
// exactly the given text: getting past the call is a failure, and an exception of another type is
// not caught here and fails the test too.
TEST_P(CommandLineTest, ModeOrRefusal) {
    const CommandLineCase& c = GetParam();
    if (c.refusal.empty()) {
        EXPECT_EQ(modeOf(parseTwinArguments(c.arguments)), c.mode);
        return;
    }
    try {
        parseTwinArguments(c.arguments);
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()), c.refusal);
    }
}

// Shared by the rows of the plain run and of sweep, which holds both to the same words. An empty
// value, as in "--out=", counts as a missing one.
const std::string kOutMissing = "--out needs a value (--out DIR)";
const std::string kOutNotGiven = "no output folder given (--out DIR)";

// Most cases come in pairs, once plain and once after "sweep", so a rule changed for one form
// alone shows up as a failed row. The forms part over "--diff": sweep does not know it, while the
// plain run knows it as a flag and refuses only the value given to it. Help also wins over a
// mistake that stands before it, such as "--frob".
INSTANTIATE_TEST_SUITE_P(
    Twin, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, Mode::Help, ""},
        CommandLineCase{"SweepHelp", {"sweep", "--help"}, Mode::Help, ""},
        CommandLineCase{"ShortHelp", {"-h"}, Mode::Help, ""},
        CommandLineCase{"SweepShortHelp", {"sweep", "-h"}, Mode::Help, ""},
        CommandLineCase{"HelpOverMistake", {"x.png", "--frob", "-h"}, Mode::Help, ""},
        CommandLineCase{"SweepHelpOverMistake", {"sweep", "x", "--frob", "-h"}, Mode::Help, ""},
        CommandLineCase{"SweepHelpOverBadValue", {"sweep", "--jobs", "0", "-h"}, Mode::Help, ""},
        CommandLineCase{"Version", {"--version"}, Mode::Version, ""},
        CommandLineCase{"SweepVersion", {"sweep", "--version"}, Mode::Version, ""},
        CommandLineCase{"HelpOverVersion", {"--version", "--help"}, Mode::Help, ""},
        // After "--", or as an option's value, -h is a name.
        CommandLineCase{"HelpAfterDoubleDash", {"--out", "o", "--", "-h"}, Mode::Run, ""},
        CommandLineCase{
            "SweepHelpAfterDoubleDash", {"sweep", "--out", "o", "--", "-h"}, Mode::Run, ""},
        CommandLineCase{"OutFolderNamedH", {"x", "--out", "-h"}, Mode::Run, ""},
        CommandLineCase{"SweepOutFolderNamedH", {"sweep", "x", "--out", "-h"}, Mode::Run, ""},
        CommandLineCase{"OutMissing", {"x", "--out"}, Mode::Run, kOutMissing},
        CommandLineCase{"SweepOutMissing", {"sweep", "x", "--out"}, Mode::Run, kOutMissing},
        CommandLineCase{"OutEmpty", {"x", "--out="}, Mode::Run, kOutMissing},
        CommandLineCase{"SweepOutEmpty", {"sweep", "x", "--out", ""}, Mode::Run, kOutMissing},
        CommandLineCase{"SweepJobsMissing",
                        {"sweep", "x", "--out", "o", "--jobs"},
                        Mode::Run,
                        "--jobs needs a value (--jobs N)"},
        CommandLineCase{"OutNotGiven", {"x"}, Mode::Run, kOutNotGiven},
        CommandLineCase{"SweepOutNotGiven", {"sweep", "x"}, Mode::Run, kOutNotGiven},
        CommandLineCase{
            "Unknown", {"x", "--frob", "--out", "o"}, Mode::Run, "unknown option \"--frob\""},
        CommandLineCase{"SweepUnknown",
                        {"sweep", "x", "--frob=1", "--out", "o"},
                        Mode::Run,
                        "unknown option \"--frob=1\""},
        CommandLineCase{"SweepDiff",
                        {"sweep", "x", "--diff", "--out", "o"},
                        Mode::Run,
                        "unknown option \"--diff\""},
        CommandLineCase{"FlagGivenValue",
                        {"x", "--diff=yes", "--out", "o"},
                        Mode::Run,
                        "--diff takes no value"},
        CommandLineCase{"NoPicture", {"--out", "o"}, Mode::Run, "no picture given"},
        CommandLineCase{
            "SweepNoPicture", {"sweep", "--out", "o"}, Mode::Run, "no picture or folder given"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace wavebench
