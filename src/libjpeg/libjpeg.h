#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "libjpeg/libjpeg_missing.h"

namespace wavebench {

// The libjpeg functions the JPEG check and the JPEG adapter call, each the library's own,
// by its own name without the jpeg_ prefix. The structures they take are the header's.
struct LibJpeg {
    decltype(&::jpeg_std_error) std_error;
    decltype(&::jpeg_CreateCompress) CreateCompress;
    decltype(&::jpeg_CreateDecompress) CreateDecompress;
    decltype(&::jpeg_set_defaults) set_defaults;
    decltype(&::jpeg_set_quality) set_quality;
    decltype(&::jpeg_mem_dest) mem_dest;
    decltype(&::jpeg_mem_src) mem_src;
    decltype(&::jpeg_start_compress) start_compress;
    decltype(&::jpeg_write_scanlines) write_scanlines;
    decltype(&::jpeg_finish_compress) finish_compress;
    decltype(&::jpeg_read_header) read_header;
    decltype(&::jpeg_start_decompress) start_decompress;
    decltype(&::jpeg_read_scanlines) read_scanlines;
    decltype(&::jpeg_finish_decompress) finish_decompress;
    decltype(&::jpeg_destroy_compress) destroy_compress;
    decltype(&::jpeg_destroy_decompress) destroy_decompress;

    // What jpeglib.h's jpeg_create_compress and jpeg_create_decompress macros expand to.
    void create_compress(j_compress_ptr info) const {
        CreateCompress(info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    }
    void create_decompress(j_decompress_ptr info) const {
        CreateDecompress(info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    }
};

// The library the program was built against, opened on the first call and kept open.
// Throws LibJpegMissing if it cannot be opened (and tries again on the next call). Safe to
// call on several threads at once.
const LibJpeg& libJpeg();

// Opens the library of that file name and finds the functions; throws LibJpegMissing.
// libJpeg() is this with the built-against library's name, once.
LibJpeg openLibJpeg(const std::string& fileName);

}  // namespace wavebench
