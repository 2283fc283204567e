/*
 * Builds a parameter sweep's results as CSV text and writes them to a file. sweepCsv puts the
 * column names first, then one line per row: the picture's name, its thresholds, its counts and
 * the numbers sweepFigures collects. Names and values come from separate lists that nothing here
 * checks against each other, so a column added to one must go in the same place in the other.
 */
#include "frontend/csv_writer.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace wavebench {

std::string csvField(std::string_view text) {
    // Text without a comma, quote or line break goes out bare. Otherwise it is wrapped in quotes
    // and each inner quote is doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

std::string csvNumber(double value) {
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (std::isnan(value)) return "nan";
    // The shortest text that reads back as the same double takes at most 24 characters, so 32
    // always suffice. to_chars writes no terminating zero, hence the end taken from result.ptr.
    char text[32];
    // to_chars is independent of the locale, so a decimal point is always ".".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

namespace {

// One line per group of columns. The quality columns come after the first ones, so that
// scripts reading those by position still work.
// clang-format off
constexpr const char* kColumns[] = {
    "picture",
    "threshold_cr", "threshold_y", "threshold_cb",
    "count_cr", "count_y", "count_cb",
    "zeroed_cr", "zeroed_y", "zeroed_cb", "zeroed_overall",
    "entropy_cr", "entropy_y", "entropy_cb", "entropy_overall",
    "psnr_r", "psnr_g", "psnr_b", "psnr_overall",
    "psnr_limited_r", "psnr_limited_g", "psnr_limited_b", "psnr_limited_overall",
    "ssim",
};
// clang-format on

void appendRow(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) csv += ',';
        csv += fields[i];
    }
    csv += "\r\n";
}

}  // namespace

std::vector<std::string> sweepColumnNames() {
    return {std::begin(kColumns), std::end(kColumns)};
}

std::vector<double> sweepFigures(const SweepMeasures& m) {
    // The order must stay that of kColumns from zeroed_cr on: zeroed shares, entropies, PSNR,
    // limited PSNR, SSIM.
    std::vector<double> figures;
    for (const ZeroedDetails& z : m.zeroed) figures.push_back(z.share());
    figures.push_back(m.zeroedOverall.share());
    figures.insert(figures.end(), m.entropy.begin(), m.entropy.end());
    figures.push_back(m.entropyOverall);
    const Psnr& limited = m.quality.limitedPsnr;
    for (double p : {m.psnr.red, m.psnr.green, m.psnr.blue, m.psnr.overall, limited.red,
                     limited.green, limited.blue, limited.overall, m.quality.ssim.mean}) {
        figures.push_back(p);
    }
    return figures;
}

std::string sweepCsv(const std::vector<SweepRow>& rows) {
    std::string csv;
    appendRow(csv, sweepColumnNames());
    for (const SweepRow& row : rows) {
        std::vector<std::string> fields = {csvField(row.picture)};
        for (int t : row.setting.thresholds) fields.push_back(std::to_string(t));
        for (int c : row.setting.counts) fields.push_back(std::to_string(c));
        for (double figure : sweepFigures(row.measures)) fields.push_back(csvNumber(figure));
        appendRow(csv, fields);
    }
    return csv;
}

bool writeSweepCsv(const std::string& path, const std::vector<SweepRow>& rows) {
    // Binary mode keeps the "\r\n" of each row from becoming "\r\r\n" on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << sweepCsv(rows);
    // Closing flushes what is still buffered, so the stream's state tested next also covers a
    // failed last write, as well as a failed open.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace wavebench
