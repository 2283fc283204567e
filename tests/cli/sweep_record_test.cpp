/*
 * Pins down the JSON text that describes a sweep, from single string literals up to the whole
 * object. Literals are compared byte for byte and also parsed by Qt, so the escapes must be both
 * the expected ones and valid JSON. The whole object is only parsed and looked up by key, which
 * leaves its layout and key order free. Dates are checked on fixed instants, so no result depends
 * on the clock.
 */
#include "frontend/sweep/sweep_record.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "frontend/files/json_text.h"
#include "wavebench_version.h"

namespace wavebench {
namespace {

struct EscapeCase {
    const char* name;
    // Not a plain C string, since a case may hold a NUL: "OtherControls" gives its length, 3, or
    // the text would end before the last byte.
    std::string text;
    std::string json;
};

class JsonStringTest : public ::testing::TestWithParam<EscapeCase> {};

// Each literal as written, and as a JSON reader takes it back: the text itself, with
// U+FFFD wherever a byte was not UTF-8.
TEST_P(JsonStringTest, WrittenAndReadBack) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(jsonString(c.text), c.json);
    QJsonParseError error;
    // The brackets make the literal a one-element array, as Qt's parser has long taken only an
    // array or an object at the top level.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString("[" + jsonString(c.text) + "]"), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // The length is passed so that a NUL does not end the text. Qt's own decoder puts in the
    // U+FFFD marks here, a check on jsonString() that does not rest on the table.
    EXPECT_EQ(document.array().at(0).toString(), QString::fromUtf8(c.text.data(), c.text.size()));
}

// Bad UTF-8 gives one U+FFFD per byte in these cases: C0 AF gives two, ED A0 80 three. The
// "StrayByte" literal is split because "\xFFb" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringTest,
    ::testing::Values(EscapeCase{"Plain", "samples/kot.png", "\"samples/kot.png\""},
                      EscapeCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      EscapeCase{"NamedControls", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
                      EscapeCase{"OtherControls", std::string("\x01\x1F\x00", 3),
                                 "\"\\u0001\\u001F\\u0000\""},
                      EscapeCase{"DeleteAsIs", "\x7F", "\"\x7F\""},
                      EscapeCase{"CyrillicAsIs", "кот.png", "\"кот.png\""},
                      EscapeCase{"FourByteAsIs", "\xF0\x9F\x90\x88", "\"\xF0\x9F\x90\x88\""},
                      EscapeCase{"StrayByte",
                                 "a\xFF"
                                 "b",
                                 "\"a\\uFFFDb\""},
                      EscapeCase{"CutSequence", "\xD0", "\"\\uFFFD\""},
                      EscapeCase{"Overlong", "\xC0\xAF", "\"\\uFFFD\\uFFFD\""},
                      EscapeCase{"Surrogate", "\xED\xA0\x80", "\"\\uFFFD\\uFFFD\\uFFFD\""}),
    [](const auto& info) { return std::string(info.param.name); });

// EXPECT, as ASSERT cannot be used in a function that returns a value. Text that fails to parse
// gives an empty object, so the caller's lookups then fail too.
QJsonObject parsed(const std::string& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

TEST(SweepJsonTest, RecordAndGrid) {
    SweepRecord record;
    record.commandLine = {"wavebench-cli", "sweep", "a\xFF.png", "--thresholds-y", "0,8"};
    record.workingFolder = "/home/student";
    record.date = "2026-12-22T10:13:19Z";
    record.pictures = {{"a\xFF.png", true, "00ff"}, {"broken.png", false, {}}};
    SweepOptions request;
    request.thresholds = {1, 2};
    // Index 1 is Y; Cr and Cb keep no list of their own and fall back to the shared one.
    request.channelThresholds[1] = std::vector<int>{0, 8};
    request.counts = {{4, 5, 4}, {1, 2, 3}};
    request.plot = SweepPlot::Zeroed;

    const QJsonObject json = parsed(sweepJson(record, request));
    EXPECT_EQ(json["wavebench_version"].toString().toStdString(), kWavebenchVersion);
    const QJsonArray commandLine = json["command_line"].toArray();
    // ASSERT, because the next check indexes into the array.
    ASSERT_EQ(commandLine.size(), 5);
    EXPECT_EQ(commandLine[2].toString(), QString::fromUtf8("a\uFFFD.png"));
    EXPECT_EQ(json["working_folder"].toString(), "/home/student");
    EXPECT_EQ(json["date"].toString(), "2026-12-22T10:13:19Z");
    const QJsonArray pictures = json["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].toObject()["read"].toBool(), true);
    EXPECT_EQ(pictures[0].toObject()["sha256"].toString(), "00ff");
    EXPECT_EQ(pictures[1].toObject()["read"].toBool(), false);
    EXPECT_TRUE(pictures[1].toObject()["sha256"].isNull());

    const QJsonObject grid = json["grid"].toObject();
    EXPECT_EQ(grid["thresholds"].toArray(), (QJsonArray{1, 2}));  // Cr and Cb together
    // The key must be present and hold null: on a const object a missing key reads as undefined,
    // for which isNull() is false.
    EXPECT_TRUE(grid["thresholds_cr"].isNull());
    EXPECT_EQ(grid["thresholds_y"].toArray(), (QJsonArray{0, 8}));
    EXPECT_EQ(grid["counts"].toArray(), (QJsonArray{QJsonArray{4, 5, 4}, QJsonArray{1, 2, 3}}));
    // Cr and Cb move together through the shared list; varied apart they would give 2 x 2 x 2 x 2
    // = 16.
    EXPECT_EQ(grid["settings"].toInt(), 8);  // 2 x 2 thresholds, 2 count triples
    EXPECT_EQ(json["plot"].toString(), "zeroed");
    EXPECT_FALSE(json.contains("summary"));  // only a sweep with real files has one

    // Every channel with a list of its own: the shared one played no part.
    for (auto& own : request.channelThresholds) own = std::vector<int>{3};
    EXPECT_TRUE(parsed(sweepJson(record, request))["grid"].toObject()["thresholds"].isNull());
}

TEST(SweepJsonTest, DateIsUtcIso8601) {
    // 2000-03-01 00:00:00 UTC, a day after a leap day.
    const auto when = std::chrono::system_clock::from_time_t(951868800);
    EXPECT_EQ(utcDate(when), "2000-03-01T00:00:00Z");
    // One second back crosses day, month and leap day at once: 2000 divides by 400, so it has a 29
    // February.
    EXPECT_EQ(utcDate(when - std::chrono::seconds(1)), "2000-02-29T23:59:59Z");
}

}  // namespace
}  // namespace wavebench
