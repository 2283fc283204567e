#include "cli/printable.h"

#include <gtest/gtest.h>

namespace wavebench {
namespace {

struct PrintableCase {
    std::string text;
    std::string shown;
};

class PrintableTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, EchoesTypedTextsSafely) {
    EXPECT_EQ(printable(GetParam().text, 12), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableTest,
    ::testing::Values(PrintableCase{"2,5", "2,5"}, PrintableCase{"", ""},
                      PrintableCase{"кот.jpg", "кот.jpg"},   // Cyrillic stays readable
                      PrintableCase{"\x1b[2J", "\\x1B[2J"},  // no escape sequence gets through
                      PrintableCase{std::string("a\0b", 3), "a\\x00b"},
                      PrintableCase{"tab\there", "tab\\x09here"},
                      PrintableCase{"\xff\xfe", "\\xFF\\xFE"},           // not UTF-8
                      PrintableCase{"\xd0", "\\xD0"},                    // a cut sequence
                      PrintableCase{"\xc0\xaf", "\\xC0\\xAF"},           // an overlong slash
                      PrintableCase{"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
                      PrintableCase{"back\\slash", "back\\\\slash"},
                      PrintableCase{"0123456789abcdef", "0123456789ab... (16 bytes in all)"}));

}  // namespace
}  // namespace wavebench
