/*
 * Builds a sweep's CSV table as text in memory: a header, then a line per row. Column names and
 * figure values both come from the figures table for a given FigureSet, so the header and the rows
 * of one table must be made with the same set. The picture's name and the setting are escaped
 * before they reach appendRow, which joins fields exactly as it gets them.
 */
#include "frontend/files/csv_writer.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "frontend/figures/figures_table.h"
#include "frontend/files/utf8.h"

namespace wavebench {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        // The extra quote goes in ahead of the quote itself, so a"b comes out as "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

std::string utf8Name(std::string_view name) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        // Doubling the backslash keeps a name that really contains the four characters \xE9
        // distinct from one holding the single byte 0xE9.
        if (byte == '\\') {
            text += "\\\\";
            ++at;
        } else if (byte < 0x80) {
            text += char(byte);
            ++at;
        } else if (const std::size_t length = utf8SequenceLength(name, at)) {
            text.append(name.substr(at, length));
            at += length;
        } else {
            // A stray byte 0xE9 gives the digits E (0xE9 >> 4 = 14) and 9. Only this one byte is
            // consumed, so the next is tried afresh as the start of a sequence.
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            ++at;
        }
    }
    return text;
}

std::string csvNumber(double value) {
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (std::isnan(value)) return "nan";
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room. to_chars writes no terminating zero, hence the end
    // taken from result.ptr.
    char text[32];
    // to_chars is independent of the locale, so a decimal point is always ".".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

namespace {

// The picture and the setting; the figures follow in the figures table's order.
constexpr const char* kSettingColumns[] = {
    "picture", "threshold_cr", "threshold_y", "threshold_cb", "count_cr", "count_y", "count_cb",
};
// Readers find the first figure by this constant, so a column added to the list alone stops the
// build.
static_assert(std::size(kSettingColumns) == kSweepSettingColumns);

void appendRow(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) csv += ',';
        csv += fields[i];
    }
    csv += "\r\n";
}

}  // namespace

FigureSet sweepFigureSet(const SweepOptions& options) {
    return options.codecs.empty() ? FigureSet::Cycle : FigureSet::WithFiles;
}

std::vector<std::string> sweepColumnNames(FigureSet set) {
    std::vector<std::string> names(std::begin(kSettingColumns), std::end(kSettingColumns));
    for (const FigureColumn& column : figureColumns(set)) names.emplace_back(column.name);
    // These two names stand in the order in which sweepCsvRow pushes their fields.
    if (set == FigureSet::WithFiles) {
        names.emplace_back("codec");
        names.emplace_back("setting");
    }
    return names;
}

std::vector<double> sweepFigures(const SweepMeasures& m, FigureSet set) {
    return figureValues({m, m.quality, &m.file}, set);
}

std::string_view codecColumn(const SweepSetting& setting) {
    return sweepCodecName(setting.codec);
}

std::string settingColumn(const SweepSetting& setting) {
    switch (setting.codec) {
        case SweepCodec::Wavebench:
            return {};
        case SweepCodec::Lab:
            return labSettingText(setting);
        default:
            return std::to_string(setting.codecSetting);
    }
}

std::string sweepCsvHeader(FigureSet set) {
    std::string csv;
    appendRow(csv, sweepColumnNames(set));
    return csv;
}

std::string sweepCsvRow(const SweepRow& row, FigureSet set) {
    const bool ours = row.setting.codec == SweepCodec::Wavebench;
    std::vector<std::string> fields = {csvField(utf8Name(row.picture))};
    // Another codec's row still gets an empty field for each threshold and count, which keeps its
    // figures under their own headings.
    for (int t : row.setting.thresholds) fields.push_back(ours ? std::to_string(t) : "");
    for (int c : row.setting.counts) fields.push_back(ours ? std::to_string(c) : "");
    for (double figure : sweepFigures(row.measures, set)) fields.push_back(csvNumber(figure));
    if (set == FigureSet::WithFiles) {
        fields.emplace_back(codecColumn(row.setting));
        // The lab's setting is its configuration, commas and all.
        fields.push_back(csvField(settingColumn(row.setting)));
    }
    std::string csv;
    appendRow(csv, fields);
    return csv;
}

std::string sweepCsv(const std::vector<SweepRow>& rows, FigureSet set) {
    std::string csv = sweepCsvHeader(set);
    for (const SweepRow& row : rows) csv += sweepCsvRow(row, set);
    return csv;
}

}  // namespace wavebench
