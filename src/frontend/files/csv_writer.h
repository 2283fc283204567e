#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/figures/figures_table.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench {

// One CSV field after RFC 4180: quoted, with every quote doubled, when it holds a comma,
// a quote, a carriage return or a line feed; otherwise as it is.
std::string csvField(std::string_view text);

// A file name as UTF-8 text whatever its bytes: each byte that is no part of a well-formed
// UTF-8 sequence as \xHH (two upper-case hexadecimal digits) and each backslash as \\, so
// a reader that undoes the two escapes gets the name's bytes back. Other names, backslash
// aside, stay as they are.
std::string utf8Name(std::string_view name);

// A number as the shortest text that reads back to the same double; "inf" for infinity.
std::string csvNumber(double value);

// The figures a sweep's table holds: with --codecs a real file's too, and after them the
// columns codec and setting; without, the table as it always was.
FigureSet sweepFigureSet(const SweepOptions& options);

// The table's column names: the picture, the thresholds and counts, then the figures, and
// with a real file's figures last codec and setting.
std::vector<std::string> sweepColumnNames(FigureSet set = FigureSet::Cycle);
// How many of them come before the figures.
inline constexpr std::size_t kSweepSettingColumns = 7;

// The figure columns of a row, in the table's order after the picture, thresholds and
// counts: what every reader of a sweep (the CSV, the Python module) takes its numbers from.
std::vector<double> sweepFigures(const SweepMeasures& m, FigureSet set = FigureSet::Cycle);

// The codec column's text and the setting column's: another codec's quality or ratio, the
// lab's configuration with its point (labSettingText), empty for ours, whose setting is in
// the threshold and count columns (left empty for another codec's rows).
std::string_view codecColumn(const SweepSetting& setting);
std::string settingColumn(const SweepSetting& setting);

// The whole table: a header row, then one row per picture and setting, each ended by
// CR LF as RFC 4180 has it.
std::string sweepCsv(const std::vector<SweepRow>& rows, FigureSet set = FigureSet::Cycle);
// Its header row, and one row with its CR LF: the table is the header and then its rows,
// so a table put together from rows written at different times has the same bytes.
std::string sweepCsvHeader(FigureSet set = FigureSet::Cycle);
std::string sweepCsvRow(const SweepRow& row, FigureSet set = FigureSet::Cycle);

}  // namespace wavebench
