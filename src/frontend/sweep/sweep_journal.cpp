/*
 * Turns a sweep's identity and finished pictures into checksummed lines of text, and such text
 * back into the same data. The helpers for fields, escapes, numbers and checksums come in pairs,
 * so a change on the writing side needs its counterpart on the reading side. Writing puts the
 * header first and then one record per picture; reading walks the lines in that order and stops at
 * the first one damaged or misplaced. A record cut short at the end is dropped instead, and
 * wholeBytes tells where the last whole one ends.
 */
#include "frontend/sweep/sweep_journal.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/files/csv_writer.h"

namespace wavebench {

namespace {

constexpr char kFirstLine[] = "wavebench sweep journal 2";
// The first line of the format before lines had their checksums.
constexpr char kFirstLineWithoutChecksums[] = "wavebench sweep journal 1";
// The header's last line: without it the header may have been cut at a line's end.
constexpr char kHeaderEnd[] = "records";

// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320), a byte a step by table.
std::uint32_t crc32Of(std::string_view text) {
    // Built on the first call only; the initialisation of a local static is run once even when
    // several threads arrive together.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    // Starting from all ones and inverting at the end both belong to this CRC: the text
    // "123456789" gives cbf43926.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : text) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Padded with zeros to eight digits, because checkedLine compares the text and not the number; the
// ninth char is for the terminator.
std::string checksumField(std::string_view text) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc32Of(text));
    return hex;
}

// The line without its checksum field when the checksum matches.
std::optional<std::string_view> checkedLine(std::string_view line) {
    // The last tab is the one before the checksum, which holds no tab itself. A line of "end", "3"
    // and a checksum gives back "end" and "3", still joined by their tab.
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view body = line.substr(0, tab);
    if (line.substr(tab + 1) != checksumField(body)) return std::nullopt;
    return body;
}

// A raw tab or line end in a name would split its field or its line. The backslash is doubled too,
// or a name holding a backslash and an "n" would come back with a newline.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end, or before a letter not listed below, cannot come from
        // escaped, so the text is refused rather than guessed at.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string hexNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// The whole text must be used up, so a number with anything after it gives nothing. strtod also
// reads "nan", which the file figures of a row without a real file need.
std::optional<double> readHexNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::size_t> readIndex(const std::string& text) {
    std::size_t value = 0;
    // from_chars takes no sign and no leading space, and reports a number too large for size_t;
    // the test of the end refuses "12x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and substr cuts the huge count down to what is left. An
        // empty line still gives one empty field, so a reader may look at the first field without
        // a check.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A journal line: its fields, then the CRC-32 of them in hex.
std::string line(std::initializer_list<std::string> fields) {
    std::string text;
    for (const std::string& field : fields) {
        // The tab depends on text having something in it, so the first field must not be empty;
        // the callers put the line's kind there.
        if (!text.empty()) text += '\t';
        text += field;
    }
    return text + '\t' + checksumField(text) + '\n';
}

std::string lineFault(std::size_t number, const std::string& what) {
    return "is damaged at line " + std::to_string(number) + " (" + what + ")";
}

}  // namespace

// Keeps only the CSV text and the five figures of a FinishedRow, with the zeroed share turned into
// a percentage: 0.25 becomes 25.
FinishedRow finishedRow(const SweepRow& row, FigureSet set) {
    const SweepMeasures& m = row.measures;
    return {
        sweepCsvRow(row, set), m.bitsPerColourPixel(), 100.0 * m.thresholdOverall.zeroed.share(),
        m.psnr.overall,        m.file.bitsPerPixel,    m.file.psnrOverall};
}

bool SweepShard::holds(const std::string& picture) const {
    // The hash depends on the name's bytes alone, so separate runs split a list alike without
    // knowing of each other. The product wraps modulo 2^64 by design of the hash. With share 1 of
    // 1 the remainder is 0 for every name, so all pictures are held.
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : picture) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash % count == index - 1;
}

SweepShard parseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    // Returns 0 for a part that is not a plain number, which is free to mean that because neither
    // half may be 0.
    const auto number = [&](const std::string& part) -> unsigned {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return 0;
        return value;
    };
    // "2/4" gives 2 and 4. "5/4", "0/4" and "3" are refused below, and so is "1/2/3", whose second
    // half is "2/3".
    const unsigned index = slash == std::string::npos ? 0 : number(text.substr(0, slash));
    const unsigned count = slash == std::string::npos ? 0 : number(text.substr(slash + 1));
    if (index == 0 || count == 0 || index > count) {
        throw UsageError("--shard takes I/N, a share I of N with 1 <= I <= N, not \"" + text +
                         "\"");
    }
    return {index, count};
}

// The shard line comes before the rest because readJournal takes the closing "records" line only
// once it has seen a shard. The pictures keep their order, since the records name them by
// position.
std::string journalHeader(const SweepIdentity& identity, const SweepShard& shard) {
    std::string text = std::string(kFirstLine) + '\n';
    text += line({"shard", std::to_string(shard.index) + "/" + std::to_string(shard.count)});
    for (const auto& [name, value] : identity.options) {
        text += line({"option", std::string(name), escaped(value)});
    }
    for (const std::string& picture : identity.pictures)
        text += line({"picture", escaped(picture)});
    for (const LeftOutEntry& entry : identity.leftOut) {
        text += line({"left-out", escaped(entry.name), escaped(entry.reason)});
    }
    return text + line({kHeaderEnd});
}

std::string journalRecord(std::size_t index, const FinishedPicture& picture) {
    if (picture.skipped) return line({"skipped", std::to_string(index), escaped(picture.message)});
    // The row count here and the index repeated in the "end" line let readJournal tell a whole
    // record from one that lost lines. A missing digest is written as "-" and read back as empty.
    std::string text =
        line({"done", std::to_string(index), picture.sha256.empty() ? "-" : picture.sha256,
              std::to_string(picture.rows.size())});
    for (const FinishedRow& row : picture.rows) {
        // The row without its CR LF, which every row of the table ends with.
        const std::string csv = row.csv.substr(0, row.csv.size() - 2);
        text += line({"row", hexNumber(row.bitsPerColourPixel), hexNumber(row.zeroedPercent),
                      hexNumber(row.psnr), hexNumber(row.fileBitsPerPixel), hexNumber(row.filePsnr),
                      escaped(csv)});
    }
    return text + line({"end", std::to_string(index)});
}

// Ends in one of three ways: a journal, a fault, or neither when the text is no sweep journal. The
// state is headerEnded and open: header lines come while neither is set, records start after the
// header, and rows and "end" need an open record.
JournalReading readJournal(const std::string& text) {
    JournalReading reading;
    const std::size_t firstEnd = text.find('\n');
    const std::string_view first =
        std::string_view(text).substr(0, firstEnd == std::string::npos ? text.size() : firstEnd);
    // Must come before the next test, which returns without a fault and would pass an old journal
    // off as some other text.
    if (first == kFirstLineWithoutChecksums) {
        reading.fault =
            "was written by an earlier version of wavebench (journal format 1, whose lines "
            "carry no checksums) and is not read";
        return reading;
    }
    if (firstEnd == std::string::npos || first != kFirstLine) return reading;

    SweepJournal journal;
    bool shardSeen = false;
    bool headerEnded = false;
    std::optional<std::size_t> open;  // the record being read
    FinishedPicture picture;
    std::size_t rowsLeft = 0;
    // The last line without its end (a record being written when the sweep was killed) is
    // not read; every whole line must pass its checksum and come in its place.
    std::size_t number = 1;
    for (std::size_t start = firstEnd + 1;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        ++number;
        const std::optional<std::string_view> body =
            checkedLine(std::string_view(text).substr(start, end - start));
        // Moved on before the line is judged, so that start is the offset just past it when
        // wholeBytes is set below.
        start = end + 1;
        if (!body) {
            reading.fault = lineFault(number, "its checksum does not match");
            return reading;
        }
        const std::vector<std::string> f = fieldsOf(std::string(*body));
        const std::string& kind = f[0];
        // Each branch leaves `placed` true when the line is where it may be and well formed.
        bool placed = false;
        const bool inHeader = !open && !headerEnded;
        if (inHeader && kind == "shard" && f.size() == 2) {
            // A bad share is the journal's fault here, not the command line's, so the UsageError
            // stops here and the line counts as out of its place.
            try {
                journal.shard = parseShard(f[1]);
                placed = shardSeen = true;
            } catch (const UsageError&) {
            }
        } else if (inHeader && shardSeen && kind == kHeaderEnd && f.size() == 1) {
            placed = headerEnded = true;
        } else if (inHeader && kind == "option" && f.size() == 3) {
            // The names of the option table, so the text it points at lives on.
            const OptionEntry* entry = nullptr;
            for (const OptionEntry& option : kSweepOptions) {
                if (option.name == f[1]) entry = &option;
            }
            const std::optional<std::string> value = unescaped(f[2]);
            if (entry != nullptr && value) {
                journal.identity.options.emplace_back(entry->name, *value);
                placed = true;
            }
        } else if (inHeader && kind == "picture" && f.size() == 2) {
            if (const std::optional<std::string> name = unescaped(f[1])) {
                journal.identity.pictures.push_back(*name);
                placed = true;
            }
        } else if (inHeader && kind == "left-out" && f.size() == 3) {
            const std::optional<std::string> name = unescaped(f[1]);
            const std::optional<std::string> reason = unescaped(f[2]);
            if (name && reason) {
                journal.identity.leftOut.push_back({*name, *reason});
                placed = true;
            }
        } else if (!open && headerEnded && kind == "skipped" && f.size() == 3) {
            const std::optional<std::size_t> index = readIndex(f[1]);
            const std::optional<std::string> message = unescaped(f[2]);
            // The index must name a picture of the header. A later record for the same index
            // replaces the earlier one.
            if (index && message && *index < journal.identity.pictures.size()) {
                journal.finished[*index] = {true, *message, {}, {}};
                placed = true;
            }
        } else if (!open && headerEnded && kind == "done" && f.size() == 4) {
            // open is set before the index is checked, but a line that fails the check ends the
            // reading below, so an index out of range is not used.
            open = readIndex(f[1]);
            const std::optional<std::size_t> rows = readIndex(f[3]);
            placed = open && rows && *open < journal.identity.pictures.size();
            picture = {false, {}, f[2] == "-" ? std::string() : f[2], {}};
            rowsLeft = rows.value_or(0);
        } else if (open && kind == "row" && f.size() == 7 && rowsLeft > 0) {
            const std::optional<double> bpp = readHexNumber(f[1]);
            const std::optional<double> zeroed = readHexNumber(f[2]);
            const std::optional<double> psnr = readHexNumber(f[3]);
            const std::optional<double> fileBpp = readHexNumber(f[4]);
            const std::optional<double> filePsnr = readHexNumber(f[5]);
            const std::optional<std::string> csv = unescaped(f[6]);
            if (bpp && zeroed && psnr && fileBpp && filePsnr && csv) {
                picture.rows.push_back({*csv + "\r\n", *bpp, *zeroed, *psnr, *fileBpp, *filePsnr});
                --rowsLeft;
                placed = true;
            }
        } else if (open && kind == "end" && f.size() == 2 && rowsLeft == 0 &&
                   readIndex(f[1]) == open) {
            // Reached only when all the rows promised by "done" have come and the index matches;
            // until then the picture stays out of finished.
            journal.finished[*open] = std::move(picture);
            open.reset();
            placed = true;
        }
        if (!placed) {
            reading.fault = lineFault(number, "a line out of its place");
            return reading;
        }
        // Stands still while a record is open. If the header ends at byte 200, a whole record at
        // 500 and a "done" with some rows at 650, wholeBytes stays 500.
        if (!open) journal.wholeBytes = start;
    }
    // Records follow a whole header only, so a header without its last line was cut short
    // (or a line of it lost), whatever came after.
    if (!headerEnded) {
        reading.fault =
            "is cut short or damaged inside its header, so nothing in it can be trusted";
        return reading;
    }
    reading.journal = std::move(journal);
    return reading;
}

}  // namespace wavebench
