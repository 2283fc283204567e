#pragma once

namespace wavebench {

// The image decoders report damage through Qt's warnings ("libpng error: ...") before the
// twin gives its own message naming the file and the reason; only that message should
// reach the user, so Qt's debug, info and warning messages are dropped. Critical and fatal
// ones still go to stderr.
void quietQtWarnings();

}  // namespace wavebench
