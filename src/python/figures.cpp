#include "python/figures.h"

#include <string>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "frontend/figures_table.h"

namespace py = pybind11;

namespace wavebench::python {

pybind11::dict lossFigures(const Workbench& bench) {
    const LossFigures loss = wavebench::lossFigures(bench);
    const RebuildQuality quality = rebuildQuality(bench);
    py::dict figures;
    for (const FigureColumn& column : figureColumns()) {
        figures[py::str(std::string(column.name))] = column.value({loss, quality});
    }
    return figures;
}

pybind11::dict figureGaps(const Workbench& bench) {
    const LossFigures loss = wavebench::lossFigures(bench);
    const RebuildQuality quality = rebuildQuality(bench);
    py::dict gaps;
    for (const FigureColumn& column : figureColumns()) {
        const FiguresGap gap = column.gap({loss, quality});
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
