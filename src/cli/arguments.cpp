/*
 * Turns the words of the command line into a typed request for a plain run, a sweep, a merge, an
 * encode or a decode. parseTwinArguments picks the parser by the first word. Each parser has
 * splitCommandLine separate options from operands, returns early with only the mode set unless
 * that mode is Run, and otherwise fills and checks its request. Wrong usage found here is thrown
 * as UsageError. Callers must look at modeOf before they rely on the other fields.
 */
#include "cli/arguments.h"

#include <fstream>
#include <iostream>

#include "frontend/real_files/lab_files.h"

namespace wavebench {

RunRequest parseArguments(const std::vector<std::string>& arguments) {
    // The options whose second string is empty, --diff here and --resume in the sweep, act by
    // being present; their value is not read.
    static constexpr OptionEntry kOptions[] = {
        kOutOption, {"--diff", ""}, {"--region", "X,Y|centre"}};
    const CommandLine line = splitCommandLine(arguments, kOptions);
    RunRequest request;
    request.mode = line.mode;
    // Has to come before the checks below, which would otherwise refuse a command line that names
    // no picture because it asks for something other than a run.
    if (line.mode != Mode::Run) return request;
    for (const auto& [name, value] : line.options) {
        if (name == kOutOption.name) {
            request.outDir = value;
        } else if (name == "--diff") {
            request.diff = true;
        } else if (name == "--region") {
            request.region = parseRegion(value);
        }
    }
    if (line.operands.empty()) throw UsageError("no picture given");
    requireOutDir(request.outDir);

    request.picture = line.operands.front();
    std::vector<Step> given;
    // Operand 0 is the picture; the others are steps and keep the order in which they were typed.
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        given.push_back(parseStep(line.operands[i]));
    }
    request.steps = stepsToRun(std::move(given));
    return request;
}

namespace {

constexpr OptionEntry kFilesOption{"--files", "LIST"};
constexpr OptionEntry kShardOption{"--shard", "I/N"};
constexpr OptionEntry kResumeOption{"--resume", ""};

// The names of a list file, one a line; a CR before the line feed (a list written on
// Windows) is no part of the name, and empty lines are none.
std::vector<std::string> listedNames(const std::string& list) {
    // Declared outside the branch because the reference below may refer to it for the rest of the
    // function. It stays unopened when the list is "-", which means standard input.
    std::ifstream file;
    if (list != "-") {
        file.open(list, std::ios::binary);
        if (!file) throw UsageError("cannot read the list \"" + list + "\"");
    }
    std::istream& in = list == "-" ? std::cin : file;
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // The CR goes before the test for emptiness, so a line holding nothing but a CR is skipped
        // as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    // Reaching the end also stops getline but does not set bad(); only a real read error does.
    // Without this test a list that broke off midway would pass as a shorter one.
    if (in.bad()) throw UsageError("cannot read the list \"" + list + "\"");
    return names;
}

}  // namespace

SweepRequest parseSweepArguments(const std::vector<std::string>& arguments) {
    // Built once, on the first call, by joining the options handled in this function with the
    // shared sweep options.
    static const std::vector<OptionEntry> kOptions = [] {
        std::vector<OptionEntry> options = {kOutOption, kFilesOption, kShardOption, kResumeOption};
        options.insert(options.end(), kSweepOptions.begin(), kSweepOptions.end());
        return options;
    }();
    const CommandLine line = splitCommandLine(arguments, kOptions);
    SweepRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    OptionValues values;
    // The operands come first and listed names are appended after them, wherever --files stood on
    // the line. Several lists add up, and duplicates are kept.
    std::vector<std::string> inputs = line.operands;
    for (const auto& [name, value] : line.options) {
        if (name == kOutOption.name) {
            request.outDir = value;
        } else if (name == kFilesOption.name) {
            for (std::string& listed : listedNames(value)) inputs.push_back(std::move(listed));
        } else if (name == kShardOption.name) {
            request.shard = parseShard(value);
        } else if (name == kResumeOption.name) {
            request.resume = true;
        } else {
            // Whatever this function does not handle itself is collected for readSweepOptions.
            values.emplace_back(name, value);
        }
    }
    // Assigns only the base part of the request; members that SweepRequest itself declares keep
    // the values set above.
    static_cast<SweepOptions&>(request) = readSweepOptions(inputs, values);
    for (const auto& value : values) {
        // Leaves out the number of jobs. The options handled in the loop above never reached
        // values, so with --jobs 4 and --shard 1/3 neither is recorded here.
        if (value.first != "--jobs") request.given.push_back(value);
    }
    requireOutDir(request.outDir);
    return request;
}

EncodeRequest parseEncodeArguments(const std::vector<std::string>& arguments) {
    static constexpr OptionEntry kOptions[] = {{"--out", "FILE"}, {"--lab", "CONFIG"}};
    const CommandLine line = splitCommandLine(arguments, kOptions);
    EncodeRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    for (const auto& [name, value] : line.options) {
        if (name == "--lab") {
            // A second --lab is refused, while a repeated --out simply replaces the earlier value.
            if (request.lab) throw UsageError("encode: one --lab configuration at a time");
            // The result is dropped and the request keeps the text; if this call throws, parsing
            // ends here.
            labConfigOf(value);
            request.lab = value;
        } else {
            request.outFile = value;
        }
    }
    if (line.operands.empty()) throw UsageError("encode: no picture given");
    if (request.outFile.empty()) throw UsageError("encode: no file to write given (--out FILE)");
    request.picture = line.operands.front();
    // A lab request returns with no steps, so neither field texts nor the default cycle apply to
    // it.
    if (request.lab) {
        if (line.operands.size() > 1) {
            throw UsageError("encode --lab: \"" + line.operands[1] +
                             "\" is a setting of the cycle; the lab's are in CONFIG");
        }
        return request;
    }
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        Step step = parseStep(line.operands[i]);
        // parseStep also accepts commands, but the whole cycle is appended below, so a command
        // given by hand is refused here.
        if (!std::holds_alternative<FieldStep>(step)) {
            throw UsageError("encode: \"" + line.operands[i] +
                             "\" is not FIELD=TEXT; encode runs the whole cycle itself");
        }
        request.steps.push_back(std::move(step));
    }
    // Appended after the field texts, so the settings are in place before the cycle starts.
    for (const Step& step : defaultSteps()) request.steps.push_back(step);
    return request;
}

DecodeRequest parseDecodeArguments(const std::vector<std::string>& arguments) {
    static constexpr OptionEntry kOptions[] = {kOutOption};
    const CommandLine line = splitCommandLine(arguments, kOptions);
    DecodeRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    // The name needs no test because the table holds a single option; a second entry there would
    // make one necessary.
    for (const auto& [name, value] : line.options) request.outDir = value;
    if (line.operands.empty()) throw UsageError("decode: no coefficient or lab file given");
    if (line.operands.size() > 1) {
        throw UsageError("decode: one file at a time, not \"" + line.operands[1] + "\" too");
    }
    requireOutDir(request.outDir);
    request.file = line.operands.front();
    return request;
}

MergeRequest parseMergeArguments(const std::vector<std::string>& arguments) {
    // The option table is empty: merge takes its output folder as the first operand, so "merge all
    // s1 s2" writes to all and reads s1 and s2.
    const CommandLine line = splitCommandLine(arguments, {});
    MergeRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    if (line.operands.size() < 2) {
        throw UsageError(
            "merge takes the folder to write and the shards' folders (merge OUT "
            "SHARD_DIR ...)");
    }
    request.outDir = line.operands.front();
    request.shardDirs.assign(line.operands.begin() + 1, line.operands.end());
    return request;
}

TwinRequest parseTwinArguments(const std::vector<std::string>& arguments) {
    // A picture file named "sweep", "merge", "encode" or "decode" is given to the plain run
    // as ./sweep.
    const std::vector<std::string> rest =
        arguments.empty() ? arguments
                          : std::vector<std::string>(arguments.begin() + 1, arguments.end());
    // Only the first word selects a command: "sweep a.png" is a sweep of a.png, while "a.png
    // sweep" goes to the plain run, which reads sweep as a step.
    if (!arguments.empty() && arguments.front() == "sweep") return parseSweepArguments(rest);
    if (!arguments.empty() && arguments.front() == "merge") return parseMergeArguments(rest);
    if (!arguments.empty() && arguments.front() == "encode") return parseEncodeArguments(rest);
    if (!arguments.empty() && arguments.front() == "decode") return parseDecodeArguments(rest);
    // Gets the full list, since the first word is not a command name here. An empty list ends up
    // here too.
    return parseArguments(arguments);
}

Mode modeOf(const TwinRequest& request) {
    // Works for each kind of request without a case of its own, as long as every type in the
    // variant has a mode member.
    return std::visit([](const auto& r) { return r.mode; }, request);
}

std::string helpOf(const TwinRequest& request) {
    // Only the sweep has a help text of its own; merge, encode and decode share the one of the
    // plain run.
    return std::holds_alternative<SweepRequest>(request) ? sweepUsageText() : usageText();
}

}  // namespace wavebench
