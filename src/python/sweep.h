#pragma once

#include <pybind11/pybind11.h>

namespace wavebench::python {

// The twin's sweep from Python. Every option is None (the twin's default), a text as the
// twin takes it ("0,4,16"), or numbers (a list of thresholds; one CR, Y, CB triple or a
// list of them for counts); they are read as the twin's options of the same names, so a
// bad one is refused with the twin's message (ValueError) before any work. The cycles run on `jobs`
// threads with Python's lock released. Returns one dict per row of sweep.csv, keyed by its column
// names; each unreadable picture gives a SkippedPictureWarning with the twin's message
// and no rows. A signal handler that raises (Ctrl-C's KeyboardInterrupt) stops the sweep;
// the exception carries the rows finished so far as its `rows`.
pybind11::list sweep(pybind11::handle pictures, pybind11::handle thresholds,
                     pybind11::handle thresholdsCr, pybind11::handle thresholdsY,
                     pybind11::handle thresholdsCb, pybind11::handle counts, pybind11::handle jobs,
                     pybind11::handle skippedWarning);

}  // namespace wavebench::python
