#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace wavebench::python {

// Texts cross into the core as the bytes a command line would carry: a str as UTF-8, with
// the bytes that are not UTF-8 (surrogate escapes, as os.fsencode makes them) given back
// as they were; a bytes object as it is. Throws TypeError for anything else, naming what.
std::string bytesOf(pybind11::handle text, std::string_view what);

// The way back: bytes that are not UTF-8 become surrogate escapes, so no text of the core
// ever fails to convert and a field read back and set again keeps its bytes.
pybind11::str textOf(std::string_view bytes);

// Raises a Python exception of the type with a message from the core; the message may
// hold bytes typed by the user that are not UTF-8.
[[noreturn]] void raise(pybind11::handle type, std::string_view message);

// A file name given as str, bytes or os.PathLike, as the bytes of the file system's name.
std::string pathOf(pybind11::handle path);

}  // namespace wavebench::python
