#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/files/folder_files.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench {

// A finished picture as a sweep's outputs need it, whether measured now or read back from a
// journal: the text of its rows in sweep.csv and what sweep.png draws of each, exactly.
struct FinishedRow {
    std::string csv;  // the row of sweep.csv, with its CR LF
    double bitsPerColourPixel = 0.0;
    double zeroedPercent = 0.0;  // of the detail coefficients, all channels
    double psnr = 0.0;           // overall
    // The real file's rate and the PSNR of what it decodes to, with --codecs; NaN without.
    double fileBitsPerPixel = 0.0;
    double filePsnr = 0.0;
};
struct FinishedPicture {
    bool skipped = false;  // could not be read: no rows, and why
    std::string message;
    std::string sha256;             // of the file as read, in hex
    std::vector<FinishedRow> rows;  // in grid order
};
FinishedRow finishedRow(const SweepRow& row, FigureSet set);

// What makes two sweeps the same one: the pictures in order (each folder already listed),
// the entries of the folders left out, and the options that shape the table (not --jobs).
struct SweepIdentity {
    std::vector<std::string> pictures;
    std::vector<LeftOutEntry> leftOut;
    OptionValues options;
    bool operator==(const SweepIdentity&) const = default;
};

// A share of the pictures, the same for a picture wherever its list is run: shard `index`
// of `count` (1-based) holds the pictures whose name's FNV-1a hash is index - 1 modulo count.
struct SweepShard {
    unsigned index = 1, count = 1;
    bool holds(const std::string& picture) const;
    bool operator==(const SweepShard&) const = default;
};
// "I/N", 1 <= I <= N; throws UsageError naming the option.
SweepShard parseShard(const std::string& text);

// sweep.journal, line by line:
//   wavebench sweep journal 2
//   shard I/N | option NAME VALUE | picture NAME | left-out NAME REASON
//   records
//   (then, appended as pictures finish)
//   done INDEX SHA256 ROWS | row BPP ZEROED PSNR FILE_BPP FILE_PSNR CSV ... | end INDEX
//   skipped INDEX MESSAGE
// fields split by tabs, each text escaped (\\ \t \n \r), the numbers in hexadecimal
// floating point, so every bit comes back; every line after the first ends with one more
// field, the CRC-32 of the line before it in 8 hex digits. A record counts once its last
// line is there: a sweep killed while writing one loses that picture alone.
std::string journalHeader(const SweepIdentity& identity, const SweepShard& shard);
std::string journalRecord(std::size_t index, const FinishedPicture& picture);

struct SweepJournal {
    SweepIdentity identity;
    SweepShard shard;
    std::map<std::size_t, FinishedPicture> finished;  // by position in identity.pictures
    // The length of the header and the whole records: what follows is a record cut short.
    std::size_t wholeBytes = 0;
};
struct JournalReading {
    std::optional<SweepJournal> journal;
    // Without a journal, why, as words that follow the file's name ("is damaged at line 7
    // (its checksum does not match)"); empty when the text is no sweep journal at all.
    std::string fault;
};
// Reads a journal's text: the header and every whole record, a record cut short at the
// end (the last line without its newline, or lines of a record without its end) left out.
// Refused with the line's number: a line whose checksum does not match (an edited number,
// a stray line) or a line out of its place. Refused too: a header without its "records" line
// (cut short there, at a line's end or inside one), and the format of an earlier version.
JournalReading readJournal(const std::string& text);

}  // namespace wavebench
