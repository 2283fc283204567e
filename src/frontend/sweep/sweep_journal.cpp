#include "frontend/sweep/sweep_journal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "frontend/files/csv_writer.h"

namespace wavebench {

namespace {

constexpr char kFirstLine[] = "wavebench sweep journal 1";
// The header's last line: without it the header may have been cut at a line's end.
constexpr char kHeaderEnd[] = "records";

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

std::optional<double> readHexNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::size_t> readIndex(const std::string& text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string line(std::initializer_list<std::string> fields) {
    std::string text;
    for (const std::string& field : fields) {
        if (!text.empty()) text += '\t';
        text += field;
    }
    return text + '\n';
}

}  // namespace

FinishedRow finishedRow(const SweepRow& row, FigureSet set) {
    const SweepMeasures& m = row.measures;
    return {
        sweepCsvRow(row, set), m.bitsPerColourPixel(), 100.0 * m.thresholdOverall.zeroed.share(),
        m.psnr.overall,        m.file.bitsPerPixel,    m.file.psnrOverall};
}

bool SweepShard::holds(const std::string& picture) const {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : picture) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash % count == index - 1;
}

SweepShard parseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    const auto number = [&](const std::string& part) -> unsigned {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return 0;
        return value;
    };
    const unsigned index = slash == std::string::npos ? 0 : number(text.substr(0, slash));
    const unsigned count = slash == std::string::npos ? 0 : number(text.substr(slash + 1));
    if (index == 0 || count == 0 || index > count) {
        throw UsageError("--shard takes I/N, a share I of N with 1 <= I <= N, not \"" + text +
                         "\"");
    }
    return {index, count};
}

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

namespace {

// What reading found, for readJournal and journalHeaderIsCut alike.
struct JournalReading {
    std::optional<SweepJournal> journal;
    bool headerCut = false;
};

JournalReading readJournalText(const std::string& text);

}  // namespace

std::optional<SweepJournal> readJournal(const std::string& text) {
    return readJournalText(text).journal;
}

bool journalHeaderIsCut(const std::string& text) {
    return readJournalText(text).headerCut;
}

namespace {

JournalReading readJournalText(const std::string& text) {
    JournalReading reading;
    std::istringstream lines(text);
    std::string current;
    if (!std::getline(lines, current) || current != kFirstLine) return reading;
    SweepJournal journal;
    bool shardSeen = false;
    bool headerEnded = false;
    // A header line that does not read is damage within the header.
    const auto damaged = [&reading] {
        reading.headerCut = true;
        return reading;
    };
    // Lines without their end (a record being written when the sweep was killed) are not
    // read: getline gives the last line even without its newline, so the text is cut first.
    const std::size_t whole = text.rfind('\n');
    std::istringstream body(text.substr(0, whole == std::string::npos ? 0 : whole + 1));
    std::getline(body, current);

    std::optional<std::size_t> open;  // the record being read
    FinishedPicture picture;
    std::size_t rowsLeft = 0;
    while (std::getline(body, current)) {
        const std::vector<std::string> f = fieldsOf(current);
        const std::string& kind = f[0];
        const bool inHeader = !open && !headerEnded && journal.finished.empty();
        if (inHeader && kind == "shard" && f.size() == 2) {
            try {
                journal.shard = parseShard(f[1]);
            } catch (const UsageError&) {
                return damaged();
            }
            shardSeen = true;
        } else if (inHeader && kind == kHeaderEnd && f.size() == 1) {
            headerEnded = true;
        } else if (inHeader && kind == "option" && f.size() == 3) {
            // The names of the option table, so the text it points at lives on.
            const OptionEntry* entry = nullptr;
            for (const OptionEntry& option : kSweepOptions) {
                if (option.name == f[1]) entry = &option;
            }
            const std::optional<std::string> value = unescaped(f[2]);
            if (entry == nullptr || !value) return damaged();
            journal.identity.options.emplace_back(entry->name, *value);
        } else if (inHeader && kind == "picture" && f.size() == 2) {
            const std::optional<std::string> name = unescaped(f[1]);
            if (!name) return damaged();
            journal.identity.pictures.push_back(*name);
        } else if (inHeader && kind == "left-out" && f.size() == 3) {
            const std::optional<std::string> name = unescaped(f[1]);
            const std::optional<std::string> reason = unescaped(f[2]);
            if (!name || !reason) return damaged();
            journal.identity.leftOut.push_back({*name, *reason});
        } else if (!open && kind == "skipped" && f.size() == 3) {
            const std::optional<std::size_t> index = readIndex(f[1]);
            const std::optional<std::string> message = unescaped(f[2]);
            if (!index || !message || *index >= journal.identity.pictures.size()) break;
            journal.finished[*index] = {true, *message, {}, {}};
        } else if (!open && kind == "done" && f.size() == 4) {
            open = readIndex(f[1]);
            const std::optional<std::size_t> rows = readIndex(f[3]);
            if (!open || !rows || *open >= journal.identity.pictures.size()) break;
            picture = {false, {}, f[2] == "-" ? std::string() : f[2], {}};
            rowsLeft = *rows;
        } else if (open && kind == "row" && f.size() == 7 && rowsLeft > 0) {
            const std::optional<double> bpp = readHexNumber(f[1]);
            const std::optional<double> zeroed = readHexNumber(f[2]);
            const std::optional<double> psnr = readHexNumber(f[3]);
            const std::optional<double> fileBpp = readHexNumber(f[4]);
            const std::optional<double> filePsnr = readHexNumber(f[5]);
            const std::optional<std::string> csv = unescaped(f[6]);
            if (!bpp || !zeroed || !psnr || !fileBpp || !filePsnr || !csv) break;
            picture.rows.push_back({*csv + "\r\n", *bpp, *zeroed, *psnr, *fileBpp, *filePsnr});
            --rowsLeft;
        } else if (open && kind == "end" && f.size() == 2 && rowsLeft == 0 &&
                   readIndex(f[1]) == open) {
            journal.finished[*open] = std::move(picture);
            open.reset();
        } else {
            break;  // what follows cannot be trusted
        }
    }
    // Records say the header was whole when they were written; a journal written before its
    // header ended in "records" has some, or nothing to resume.
    if (!shardSeen || (!headerEnded && journal.finished.empty() && !open)) return damaged();
    reading.journal = std::move(journal);
    return reading;
}

}  // namespace

}  // namespace wavebench
