/*
 * Joins the stored rows of finished pictures into the CSV text and the plot's rows in one pass, so
 * both keep the same order.
 */
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

SweepTable sweepTable(const SweepIdentity& identity, const std::vector<std::size_t>& held,
                      const std::map<std::size_t, FinishedPicture>& finished,
                      const std::vector<SweepSetting>& grid, FigureSet set) {
    SweepTable table;
    table.csv = sweepCsvHeader(set);
    for (std::size_t index : held) {
        const auto found = finished.find(index);
        // A gap ends the table even if later pictures are done: held 0, 2, 5 with 0 and 5 finished
        // covers only 0.
        if (found == finished.end()) break;
        table.pictures.push_back(index);
        if (found->second.skipped) {
            ++table.skipped;
            continue;
        }
        for (std::size_t k = 0; k < found->second.rows.size(); ++k) {
            const FinishedRow& row = found->second.rows[k];
            table.csv += row.csv;
            // Rows carry no setting, so row k must belong to grid[k].
            table.plot.push_back({index, identity.pictures[index], grid[k], row.bitsPerColourPixel,
                                  row.zeroedPercent, row.psnr, row.fileBitsPerPixel, row.filePsnr});
        }
    }
    return table;
}

}  // namespace wavebench
