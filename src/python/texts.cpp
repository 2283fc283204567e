#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

std::string bytesOf(py::handle text, std::string_view what) {
    if (PyBytes_Check(text.ptr())) return std::string(py::reinterpret_borrow<py::bytes>(text));
    if (!PyUnicode_Check(text.ptr())) {
        throw py::type_error(std::string(what) + " must be a str, not " +
                             std::string(py::str(text.get_type().attr("__name__"))));
    }
    const py::object encoded = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
    // Only a lone surrogate that no decoding made can fail here.
    if (!encoded) throw py::error_already_set();
    return std::string(py::reinterpret_borrow<py::bytes>(encoded));
}

py::str textOf(std::string_view bytes) {
    PyObject* text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                          "surrogateescape");
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

void raise(py::handle type, std::string_view message) {
    PyErr_SetObject(type.ptr(), textOf(message).ptr());
    throw py::error_already_set();
}

std::string pathOf(py::handle path) {
    const py::object os = py::module_::import("os");
    std::string name(py::bytes(os.attr("fsencode")(path)));
    // No file name holds one, and the messages that name the file would end there; Python's
    // own file functions refuse it the same way.
    if (name.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
    return name;
}

}  // namespace wavebench::python
