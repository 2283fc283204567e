#pragma once

namespace wavebench {

// The twin's stderr carries its own messages only, which scripts and the tests read: Qt's
// debug, info and warning messages (the platform's "XDG_RUNTIME_DIR not set" when the sweep
// starts its GUI application, say) are dropped for the whole run. Critical and fatal ones
// still go to stderr, and libtiff (behind Qt's TIFF plugin) prints nothing of its own.
// The decoders' warnings are the loader's own business
// (loadPictureFile), in every front end.
void quietQtWarnings();

// libtiff's error and warning handlers set to none, for the whole process; loadPictureFile
// does so before its first load, so no front end's stderr carries libtiff's lines.
void quietTiffMessages();

}  // namespace wavebench
