// Writes a man page from its template in docs/man, each @NAME@ filled in from the tables
// the programs themselves read: the level-count range and the fields' starting texts from
// the core's channel table, the sweep's figure columns from the figures table. So the man
// pages state what --help and the programs do, and a changed table changes them at the
// next build.
//
//     man_page TEMPLATE OUT

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "codec/channel_settings.h"
#include "frontend/figures/figures_table.h"
#include "frontend/steps/settings_texts.h"

namespace {

using namespace wavebench;

// Text as roff reads it: a backslash is its escape, and a line that starts with a dot or
// an apostrophe would be a request.
std::string roffText(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '\\' ? std::string("\\e") : std::string(1, c);
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// One tagged paragraph a column, the meaning and the unit as --help gives them. The
// template opens the first paragraph (with its indent), so the list continues a list.
std::string figureColumnEntries(std::span<const FigureColumn> columns) {
    std::string roff;
    for (const FigureColumn& column : columns) {
        if (!roff.empty()) roff += "\n.TP\n";
        roff += ".B " + std::string(column.name) + "\n" + roffText(column.meaning) + " (" +
                std::string(figureUnitName(column.unit)) + ")";
    }
    return roff;
}

std::map<std::string, std::string> facts() {
    const std::span<const FigureColumn> cycle = figureColumns();
    return {
        {"LEVEL_COUNTS", levelCountRange()},
        {"FEWEST_LEVELS", std::to_string(kFewestLevels)},
        {"MOST_LEVELS", std::to_string(kMostLevels)},
        // A count the correction brings down, for the examples.
        {"COUNT_ABOVE_RANGE", std::to_string(kMostLevels + 2)},
        {"FIELDS", settingsFieldNames()},
        {"DEFAULT_FIELD_STEPS", defaultFieldSteps()},
        {"DEFAULT_THRESHOLDS", defaultTexts(SettingsField::Threshold, ", ", " and ")},
        {"DEFAULT_COUNTS", defaultTexts(SettingsField::LevelCount, ", ", " and ")},
        {"DEFAULT_COUNTS_OPTION", defaultTexts(SettingsField::LevelCount, ",")},
        {"FIGURE_COLUMNS", figureColumnEntries(cycle)},
        {"FILE_FIGURE_COLUMNS",
         figureColumnEntries(figureColumns(FigureSet::WithFiles).subspan(cycle.size()))},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: man_page TEMPLATE OUT\n";
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    if (!in) {
        std::cerr << "man_page: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string page = read.str();
    const std::map<std::string, std::string> known = facts();
    std::string out;
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t open = page.find('@', at);
        if (open == std::string::npos) {
            out.append(page, at, std::string::npos);
            break;
        }
        const std::size_t close = page.find('@', open + 1);
        const auto fact = close == std::string::npos
                              ? known.end()
                              : known.find(page.substr(open + 1, close - open - 1));
        if (fact == known.end()) {
            std::cerr << "man_page: " << argv[1] << ": no fact named at \"" << page.substr(open, 40)
                      << "\"\n";
            return 1;
        }
        out.append(page, at, open - at).append(fact->second);
        at = close + 1;
    }
    std::ofstream written(argv[2], std::ios::binary);
    written << out;
    written.close();
    if (!written) {
        std::cerr << "man_page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
