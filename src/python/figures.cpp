/*
 * Builds the Python dicts of a workbench's figures. figureState first gathers plain C++ values;
 * lossFigures and figureGaps then turn that one snapshot into dicts, walking the same setting
 * names and figures table so that their keys agree.
 */
#include "python/figures.h"

#include <string>
#include <vector>

#include "frontend/figures/figures_table.h"
#include "frontend/files/csv_writer.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// The names of sweep.csv's setting columns, thresholds then counts, each by channel.
std::vector<std::string> settingNames() {
    const std::vector<std::string> columns = sweepColumnNames();
    // Skips the leading picture column; the end is counted from the start of the full list, so the
    // constant includes that column.
    return {columns.begin() + 1, columns.begin() + kSweepSettingColumns};
}

}  // namespace

FigureState figureState(const Workbench& bench) {
    // Qualified because this namespace's own lossFigures, which takes a FigureState, hides the
    // outer one.
    return {wavebench::lossFigures(bench), rebuildQuality(bench), bench.cycle.lastTransform};
}

pybind11::dict lossFigures(const FigureState& state) {
    py::dict figures;
    const std::vector<std::string> settings = settingNames();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        py::object value = py::none();
        if (state.transform) {
            // The names run through three thresholds, then three counts, in the same channel
            // order: index 4 is channel 1's level count.
            const ChannelUse& use = state.transform->channels[i % 3];
            value = py::int_(i < 3 ? use.threshold : use.levelCount);
        }
        figures[py::str(settings[i])] = value;
    }
    for (const FigureColumn& column : figureColumns()) {
        figures[py::str(std::string(column.name))] = column.value({state.loss, state.quality});
    }
    return figures;
}

pybind11::dict figureGaps(const FigureState& state) {
    py::dict gaps;
    // The settings come from one record, so they are missing all together or not at all.
    if (!state.transform) {
        for (const std::string& name : settingNames()) {
            gaps[py::str(name)] = "no transform has run yet";
        }
    }
    for (const FigureColumn& column : figureColumns()) {
        const FiguresGap gap = column.gap({state.loss, state.quality});
        if (gap == FiguresGap::None) continue;
        gaps[py::str(std::string(column.name))] = std::string(gapWords(gap, Language::English));
    }
    return gaps;
}

pybind11::dict figureMeanings() {
    py::dict meanings;
    for (const FigureColumn& column : figureColumns()) {
        meanings[py::str(std::string(column.name))] =
            py::make_tuple(std::string(figureUnitName(column.unit)), std::string(column.meaning));
    }
    return meanings;
}

}  // namespace wavebench::python
