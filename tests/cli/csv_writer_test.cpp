/*
 * Checks the text form of the sweep table, from a single field up to a whole file. Tables of input
 * and expected text pin the quoting of fields, the escaping of file names and the spelling of
 * numbers. The sweep tests build rows, turn them into CSV and parse that text again with readCsv,
 * so a quoting mistake shows up as a wrong field or a wrong number of records.
 */
#include "frontend/files/csv_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wavebench {
namespace {

// A reader written from RFC 4180 alone, to check that what we write reads back.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    // One pass over the bytes with a single state, whether the position is inside quotes. Commas
    // and CR LF split only outside them; inside they are data. For example, "a,""b""" followed by
    // CR LF gives one record with the one field a,"b".
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one: otherwise the first quote
            // of a pair would end the field, the second would open it again, and "a""b" would read
            // as ab.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // No comma follows the last field of a record, so it is stored here before the record
            // is. The extra step of i passes over the LF; a CR or LF on its own outside quotes is
            // kept as field data.
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A CR LF leaves both empty, so anything still held here came after the last one.
    EXPECT_TRUE(field.empty() && record.empty()) << "last record not ended by CR LF";
    return records;
}

TEST(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
    // A space or a semicolon needs no quotes; a comma, a quote, a CR or an LF does. In the last
    // case one quote becomes four characters: the doubled quote between an opening and a closing
    // one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"kot.jpg", "kot.jpg"},
        {"", ""},
        {"a b;c", "a b;c"},
        {"a,b.png", "\"a,b.png\""},
        {"say \"hi\".png", "\"say \"\"hi\"\".png\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& [text, field] : cases) EXPECT_EQ(csvField(text), field) << text;
}

// Bytes that are no UTF-8 become \xHH, a backslash \\; well-formed UTF-8 stays as it is.
TEST(Utf8NameTest, EscapesWhatIsNoUtf8) {
    // The NUL case gives its length, 3 + 1 + 4 = 8, because a string built from the bare literal
    // would stop at the NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"kot.jpg", "kot.jpg"},
        {"кот.jpg", "кот.jpg"},
        {"\xff\xfe.png", "\\xFF\\xFE.png"},
        {"a\\b.png", "a\\\\b.png"},
        {"\\xFF.png", "\\\\xFF.png"},         // not confused with an escaped byte
        {"\xd0.png", "\\xD0.png"},            // a sequence cut short
        {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong "/"
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a UTF-16 surrogate
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(utf8Name(name), text) << text;
}

TEST(CsvNumberTest, ShortestTextThatReadsBack) {
    EXPECT_EQ(csvNumber(0.0), "0");
    EXPECT_EQ(csvNumber(1.0), "1");
    EXPECT_EQ(csvNumber(0.25), "0.25");
    EXPECT_EQ(csvNumber(std::numeric_limits<double>::infinity()), "inf");
    const double third = 1.0 / 3.0;
    // One third has no finite decimal form, so the text must carry enough digits for stod to
    // return the very same double; the comparison has no tolerance.
    EXPECT_EQ(std::stod(csvNumber(third)), third);
}

TEST(SweepCsvTest, AwkwardNamesReadBack) {
    SweepRow first;
    first.picture = "dir/a \"b\", c\nd.png";
    first.setting = {{1, -2, 3}, {4, 5, 6}};
    SweepMeasures& m = first.measures;
    m.transformGap = m.rebuildGap = m.quality.gap = m.quality.ssimGap = FiguresGap::None;
    // Counts are held as part and whole, and the overall pair is the sum of the channels: 3 + 1 +
    // 6 = 10 of 6 + 4 + 6 = 16. Energy is the other way round, whole first: {4.0, 3.0} gives 3 /
    // 4. The overall dropped pair is left unset and expected as 0 beside dropped_cr at 0.125, so
    // overall columns come from their own member, not from adding up the channels.
    m.threshold[0].zeroed = {3, 6};          // 0.5
    m.threshold[1].zeroed = {1, 4};          // 0.25
    m.threshold[2].zeroed = {6, 6};          // 1
    m.thresholdOverall.zeroed = {10, 16};    // 0.625
    m.threshold[0].dropped = {1, 8};         // 0.125
    m.thresholdOverall.energy = {4.0, 3.0};  // 0.75; the channels' energies 0 of 0: 1
    // compared_pixels is the product of this pair, 128 * 100 = 12800, not of the picture's own
    // size.
    m.picture = {200, 100};
    m.compared = {128, 100};
    first.measures.entropy = {1.5, 2.0, 0.0};
    first.measures.entropyOverall = 3.5 / 3;
    const double inf = std::numeric_limits<double>::infinity();
    first.measures.psnr = {inf, 40.5, inf, 44.75};
    first.measures.quality.limitedPsnr = {inf, 41.25, 50, 45.5};
    first.measures.quality.ssim = {0.75, 0.5, 1.0, 0.75};
    SweepRow second = first;
    second.picture = "plain.png";

    const auto records = readCsv(sweepCsv({first, second}));
    // Stops the test on a wrong count, since records[2] is read below.
    ASSERT_EQ(records.size(), 3u);
    // Order matters as well as the names: a column's place here must match its value's place in
    // the row below.
    const std::vector<std::string> header = {"picture",
                                             "threshold_cr",
                                             "threshold_y",
                                             "threshold_cb",
                                             "count_cr",
                                             "count_y",
                                             "count_cb",
                                             "zeroed_cr",
                                             "zeroed_y",
                                             "zeroed_cb",
                                             "zeroed_overall",
                                             "entropy_cr",
                                             "entropy_y",
                                             "entropy_cb",
                                             "entropy_overall",
                                             "psnr_r",
                                             "psnr_g",
                                             "psnr_b",
                                             "psnr_overall",
                                             "psnr_limited_r",
                                             "psnr_limited_g",
                                             "psnr_limited_b",
                                             "psnr_limited_overall",
                                             "ssim",
                                             "dropped_cr",
                                             "dropped_y",
                                             "dropped_cb",
                                             "dropped_overall",
                                             "energy_kept_cr",
                                             "energy_kept_y",
                                             "energy_kept_cb",
                                             "energy_kept_overall",
                                             "ssim_r",
                                             "ssim_g",
                                             "ssim_b",
                                             "picture_width",
                                             "picture_height",
                                             "compared_pixels"};
    EXPECT_EQ(records[0], header);
    const std::vector<std::string> row = {"dir/a \"b\", c\nd.png",
                                          "1",
                                          "-2",
                                          "3",
                                          "4",
                                          "5",
                                          "6",
                                          "0.5",
                                          "0.25",
                                          "1",
                                          "0.625",
                                          "1.5",
                                          "2",
                                          "0",
                                          csvNumber(3.5 / 3),
                                          "inf",
                                          "40.5",
                                          "inf",
                                          "44.75",
                                          "inf",
                                          "41.25",
                                          "50",
                                          "45.5",
                                          "0.75",
                                          "0.125",
                                          "0",
                                          "0",
                                          "0",
                                          "1",
                                          "1",
                                          "1",
                                          "0.75",
                                          "0.75",
                                          "0.5",
                                          "1",
                                          "200",
                                          "100",
                                          "12800"};
    EXPECT_EQ(records[1], row);
    EXPECT_EQ(records[2][0], "plain.png");
    EXPECT_EQ(records[2].size(), header.size());
}

TEST(SweepCsvTest, NoRowsGivesTheHeaderAlone) {
    EXPECT_EQ(readCsv(sweepCsv({})).size(), 1u);
}

}  // namespace
}  // namespace wavebench
