/*
 * Describes a sweep as JSON text: how it was started, which pictures it read, the grid it ran and
 * what its figures mean. A SweepRecord is filled first, by sweepRecord from the rows of a run or
 * by sweepRecordOf from pictures already finished, and sweepJson then writes it out together with
 * the options. The text is joined piece by piece, so each piece must bring its own commas, and
 * free text goes through jsonString to be quoted.
 */
#include "frontend/sweep/sweep_record.h"

#include <ctime>
#include <filesystem>

#include "frontend/figures/figures_table.h"
#include "frontend/files/csv_writer.h"
#include "frontend/files/json_text.h"
#include "frontend/sweep/sweep_summary.h"
#include "wavebench_version.h"

namespace wavebench {

namespace {

// Anything after the opening bracket means an element was written, so a comma is due: 1 and 2 give
// "[1, 2]", an empty list "[]". This relies on item returning JSON text that is not empty.
template <typename List, typename Item>
std::string jsonList(const List& list, const Item& item) {
    std::string json = "[";
    for (const auto& element : list) {
        if (json.size() > 1) json += ", ";
        json += item(element);
    }
    return json + "]";
}

std::string numbers(const std::vector<int>& values) {
    return jsonList(values, [](int value) { return std::to_string(value); });
}

std::string texts(const std::vector<std::string>& values) {
    return jsonList(values, [](const std::string& value) { return jsonString(value); });
}

std::string regionJson(const PictureRegion& region) {
    if (region.place == PictureRegion::Place::Centre) return "\"centre\"";
    return "{\"x\": " + std::to_string(region.x) + ", \"y\": " + std::to_string(region.y) + "}";
}

}  // namespace

std::string utcDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // gmtime_r fills the caller's own struct, not a shared one, so threads do not disturb each
    // other. It gives UTC, which the literal Z in the format promises.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

SweepRecord sweepRecord(const std::vector<std::string>& commandLine,
                        const std::vector<std::string>& pictures, const SweepOutcome& outcome,
                        const FileDigest& sha256Of) {
    SweepRecord record;
    record.commandLine = commandLine;
    std::error_code error;
    // With an error code, current_path does not throw; on failure it returns an empty path, and
    // the record is still made with an empty working folder.
    record.workingFolder = std::filesystem::current_path(error).string();
    record.date = utcDate(std::chrono::system_clock::now());
    for (const std::string& file : pictures) record.pictures.push_back({file, false, {}});
    // A picture counts as read once a row points at it; several rows for one picture just set the
    // flag again. pictureIndex must therefore refer to this same list of pictures.
    for (const SweepRow& row : outcome.rows) record.pictures[row.pictureIndex].read = true;
    for (SweepRecord::Picture& picture : record.pictures) {
        // Done after the rows are gone through, so each picture read is hashed once, however many
        // settings it has.
        if (picture.read) picture.sha256 = sha256Of(picture.file);
    }
    return record;
}

// Takes the hashes from the finished pictures instead of computing them. Each position in held is
// looked up in both identity.pictures and finished; one that is absent from finished, or skipped
// there, is listed as not read and with an empty hash.
SweepRecord sweepRecordOf(const std::vector<std::string>& commandLine,
                          const SweepIdentity& identity, const std::vector<std::size_t>& held,
                          const std::map<std::size_t, FinishedPicture>& finished) {
    SweepRecord record;
    record.commandLine = commandLine;
    std::error_code error;
    record.workingFolder = std::filesystem::current_path(error).string();
    record.date = utcDate(std::chrono::system_clock::now());
    for (std::size_t index : held) {
        const auto found = finished.find(index);
        const bool read = found != finished.end() && !found->second.skipped;
        record.pictures.push_back(
            {identity.pictures[index], read, read ? found->second.sha256 : std::string()});
    }
    record.leftOut = identity.leftOut;
    return record;
}

std::string sweepJson(const SweepRecord& record, const SweepOptions& request,
                      const std::vector<PlotRow>& rows) {
    const auto text = [](const std::string& value) { return jsonString(value); };
    std::string json = "{\n";
    json += "  \"program\": \"wavebench-cli\",\n";
    json += "  \"wavebench_version\": " + jsonString(kWavebenchVersion) + ",\n";
    json += "  \"command_line\": " + jsonList(record.commandLine, text) + ",\n";
    json += "  \"working_folder\": " + jsonString(record.workingFolder) + ",\n";
    json += "  \"date\": " + jsonString(record.date) + ",\n";
    json += "  \"pictures\": [";
    for (std::size_t i = 0; i < record.pictures.size(); ++i) {
        const SweepRecord::Picture& picture = record.pictures[i];
        // The separator goes before each entry, so the last one has no comma after it. An empty
        // hash is written as null, without quotes.
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"file\": " + jsonString(picture.file) +
                ", \"read\": " + (picture.read ? "true" : "false") +
                ", \"sha256\": " + (picture.sha256.empty() ? "null" : jsonString(picture.sha256)) +
                "}";
    }
    json += "\n  ],\n";
    json += "  \"left_out\": " +
            jsonList(record.leftOut,
                     [](const LeftOutEntry& entry) {
                         return "{\"file\": " + jsonString(entry.name) +
                                ", \"reason\": " + jsonString(entry.reason) + "}";
                     }) +
            ",\n";

    // The grid as the sweep ran it: the shared list where a channel has none of its own.
    const bool shared = !request.channelThresholds[0] || !request.channelThresholds[1] ||
                        !request.channelThresholds[2];
    json += "  \"grid\": {\n";
    json += "    \"thresholds\": " + (shared ? numbers(request.thresholds) : "null") + ",\n";
    const char* channels[] = {"cr", "y", "cb"};
    // The names in channels must keep the Cr, Y, Cb order of channelThresholds, since one index
    // serves both.
    for (std::size_t c = 0; c < 3; ++c) {
        const auto& own = request.channelThresholds[c];
        json += "    \"thresholds_" + std::string(channels[c]) +
                "\": " + (own ? numbers(*own) : "null") + ",\n";
    }
    json += "    \"counts\": " +
            jsonList(request.counts,
                     [](const std::array<int, 3>& triple) {
                         // The braces build a vector from the two iterators, copying the triple's
                         // three numbers.
                         return numbers({triple.begin(), triple.end()});
                     }) +
            ",\n";
    if (!request.codecs.empty()) {
        // Each codec with the settings it ran (another codec's quality or ratio; the lab's
        // configurations, its points, and each configuration at its point as encode --lab
        // takes it).
        json += "    \"codecs\": [";
        for (std::size_t i = 0; i < request.codecs.size(); ++i) {
            const SweepCodec codec = request.codecs[i];
            json += std::string(i ? ", " : "") +
                    "{\"codec\": " + jsonString(std::string(sweepCodecName(codec))) +
                    ", \"settings\": ";
            if (codec == SweepCodec::Lab) {
                std::vector<std::string> settings;
                // Taken from the grid itself, so the list has the order of the run, and a
                // configuration that names its own rate or step appears once.
                for (const SweepSetting& setting : sweepGrid(request)) {
                    if (setting.codec == codec) settings.push_back(labSettingText(setting));
                }
                json += texts(settings) + ", \"configurations\": " + texts(request.lab) +
                        ", \"points\": " + texts(request.labPoints);
            } else {
                // For wavebench this is an empty list; its settings are the thresholds and counts
                // written above.
                json += numbers(codecSettings(codec));
            }
            json += "}";
        }
        json += "],\n";
    }
    json += "    \"settings\": " + std::to_string(sweepGrid(request).size()) + "\n";
    json += "  },\n";
    json += "  \"plot\": " + jsonString(plotName(request.plot)) + ",\n";
    // The part of each picture the cycles saw, when not the corner as decoded.
    if (request.region) {
        json += "  \"region\": " + regionJson(*request.region) + ",\n";
    }
    // What each figure column of sweep.csv holds, from the one figures table.
    json += "  \"figures\": [";
    bool first = true;
    for (const FigureColumn& column : figureColumns(sweepFigureSet(request))) {
        json += std::string(first ? "\n" : ",\n") +
                "    {\"name\": " + jsonString(std::string(column.name)) +
                ", \"unit\": " + jsonString(std::string(figureUnitName(column.unit))) +
                ", \"meaning\": " + jsonString(std::string(column.meaning)) + "}";
        first = false;
    }
    json += "\n  ],\n";
    // The rows are used for this summary alone, so without --codecs they do not affect the text.
    if (!request.codecs.empty()) {
        json += "  \"summary\": " + sweepSummaryJson(rows, summaryReference(request)) + ",\n";
    }
    // This is the last key, so it ends without a comma; a key added after it needs one here.
    json += "  \"files\": [\"sweep.csv\", \"sweep.png\", \"sweep.json\"]\n";
    return json + "}\n";
}

}  // namespace wavebench
