#include "libjpeg/libjpeg.h"

#include <dlfcn.h>

#include <cstring>

namespace wavebench {

static_assert(JPEG_LIB_VERSION == 62, "WAVEBENCH_LIBJPEG_NAME names the version 6.2 library");

namespace {

template <typename Function>
void find(void* handle, const std::string& fileName, const char* name, Function& slot) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        throw LibJpegMissing(fileName + " has no function " + name +
                             ", so it is not the libjpeg this program was built for");
    }
    // POSIX gives a function's address as a void*; it is copied, not cast, into the
    // pointer of the header's type.
    static_assert(sizeof slot == sizeof symbol);
    std::memcpy(&slot, &symbol, sizeof slot);
}

}  // namespace

LibJpeg openLibJpeg(const std::string& fileName) {
    // Opened once and never closed: the functions are kept for the life of the program.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        throw LibJpegMissing("the JPEG library " + fileName + " cannot be loaded (" +
                             (why != nullptr ? why : "no reason given") + ")");
    }
    LibJpeg library{};
    try {
        find(handle, fileName, "jpeg_std_error", library.std_error);
        find(handle, fileName, "jpeg_CreateCompress", library.CreateCompress);
        find(handle, fileName, "jpeg_CreateDecompress", library.CreateDecompress);
        find(handle, fileName, "jpeg_set_defaults", library.set_defaults);
        find(handle, fileName, "jpeg_set_quality", library.set_quality);
        find(handle, fileName, "jpeg_mem_dest", library.mem_dest);
        find(handle, fileName, "jpeg_mem_src", library.mem_src);
        find(handle, fileName, "jpeg_start_compress", library.start_compress);
        find(handle, fileName, "jpeg_write_scanlines", library.write_scanlines);
        find(handle, fileName, "jpeg_finish_compress", library.finish_compress);
        find(handle, fileName, "jpeg_read_header", library.read_header);
        find(handle, fileName, "jpeg_start_decompress", library.start_decompress);
        find(handle, fileName, "jpeg_read_scanlines", library.read_scanlines);
        find(handle, fileName, "jpeg_finish_decompress", library.finish_decompress);
        find(handle, fileName, "jpeg_destroy_compress", library.destroy_compress);
        find(handle, fileName, "jpeg_destroy_decompress", library.destroy_decompress);
    } catch (const LibJpegMissing&) {
        dlclose(handle);
        throw;
    }
    return library;
}

const LibJpeg& libJpeg() {
    // A static's first initialisation runs once however many threads arrive; one that
    // throws leaves it for the next call to try again.
    static const LibJpeg library = openLibJpeg(WAVEBENCH_LIBJPEG_NAME);
    return library;
}

}  // namespace wavebench
