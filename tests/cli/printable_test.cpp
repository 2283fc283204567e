/*
 * Checks how a typed text is shown in a message: readable UTF-8 stays, while control bytes,
 * invalid UTF-8 and backslashes are escaped, and a long text is cut with its size given.
 */
#include "frontend/steps/printable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wavebench {
namespace {

struct PrintableCase {
    const char* name;
    std::string text;
    std::string shown;
};

// GoogleTest prints a parameter through this operator, so the raw control bytes stay out of its
// output.
std::ostream& operator<<(std::ostream& out, const PrintableCase& c) {
    return out << c.name;
}

class PrintableTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, EchoesTypedTextsSafely) {
    // The limit of 12 bytes leaves the Cyrillic name whole (10 bytes) and cuts the text of 16.
    EXPECT_EQ(printable(GetParam().text, 12), GetParam().shown);
}

// C0 AF is a slash spelt in two bytes and ED A0 80 a lone surrogate; UTF-8 allows neither, so each
// byte is escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableTest,
    ::testing::Values(PrintableCase{"comma", "2,5", "2,5"}, PrintableCase{"empty", "", ""},
                      PrintableCase{"cyrillic", "кот.jpg", "кот.jpg"},  // stays readable
                      // no escape sequence gets through
                      PrintableCase{"escape_sequence", "\x1b[2J", "\\x1B[2J"},
                      PrintableCase{"nul_byte", std::string("a\0b", 3), "a\\x00b"},
                      PrintableCase{"tab", "tab\there", "tab\\x09here"},
                      PrintableCase{"not_utf8", "\xff\xfe", "\\xFF\\xFE"},
                      PrintableCase{"cut_sequence", "\xd0", "\\xD0"},
                      PrintableCase{"overlong_slash", "\xc0\xaf", "\\xC0\\xAF"},
                      PrintableCase{"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                      PrintableCase{"backslash", "back\\slash", "back\\\\slash"},
                      PrintableCase{"too_long", "0123456789abcdef",
                                    "0123456789ab... (16 bytes in all)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavebench
