#include "python/figures.h"

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "frontend/csv_writer.h"

namespace py = pybind11;

namespace wavebench::python {

pybind11::dict lossFigures(const Workbench& bench) {
    // The sweep's own figures and column names, so the two can never name a number apart.
    const SweepMeasures measures{wavebench::lossFigures(bench), rebuildQuality(bench)};
    const std::vector<std::string> columns = sweepColumnNames();
    const std::vector<double> values = sweepFigures(measures);
    py::dict figures;
    for (std::size_t i = 0; i < values.size(); ++i) {
        figures[py::str(columns[kSweepSettingColumns + i])] = values[i];
    }
    return figures;
}

}  // namespace wavebench::python
