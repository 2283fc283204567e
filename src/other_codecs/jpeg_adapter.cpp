// JPEG through libjpeg-turbo's in-memory source and destination.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "libjpeg/libjpeg.h"
#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench::adapters {

namespace {

// libjpeg ends the process on an error unless error_exit leaves by other means; a longjmp
// back into the function that set the jump, which then throws, keeps C++ unwinding out of
// the library's frames.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void leave(j_common_ptr info) {
    auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void quiet(j_common_ptr, int) {}

void useJumpingErrors(const LibJpeg& jpeg, JumpingErrors& errors) {
    jpeg.std_error(&errors.manager);
    errors.manager.error_exit = leave;
    errors.manager.emit_message = quiet;
    errors.message[0] = '\0';
}

// The jump target's frame holds only plain data: nothing with a destructor lives between
// setjmp and a longjmp back to it.
bool codeInto(const LibJpeg& jpeg, jpeg_compress_struct& info, JumpingErrors& errors,
              const std::uint8_t* rgb, int w, int h, int quality, unsigned char** out,
              unsigned long* size) {
    if (setjmp(errors.jump)) return false;
    jpeg.create_compress(&info);
    jpeg.mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg.set_defaults(&info);
    jpeg.set_quality(&info, quality, TRUE);
    // Tables fitted to the picture, as any careful encoder writes them; the quality is
    // the same, only the Huffman codes are shorter.
    info.optimize_coding = TRUE;
    jpeg.start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(info.next_scanline) * 3 * w);
        jpeg.write_scanlines(&info, &row, 1);
    }
    jpeg.finish_compress(&info);
    return true;
}

bool decodeInto(const LibJpeg& jpeg, jpeg_decompress_struct& info, JumpingErrors& errors,
                const std::uint8_t* bytes, std::size_t count,
                std::uint8_t* (*grow)(void*, std::size_t), void* target, int* w, int* h) {
    if (setjmp(errors.jump)) return false;
    jpeg.create_decompress(&info);
    jpeg.mem_src(&info, bytes, static_cast<unsigned long>(count));
    jpeg.read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg.start_decompress(&info);
    *w = static_cast<int>(info.output_width);
    *h = static_cast<int>(info.output_height);
    std::uint8_t* pixels = grow(target, static_cast<std::size_t>(*w) * *h * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * 3 * *w;
        jpeg.read_scanlines(&info, &row, 1);
    }
    jpeg.finish_decompress(&info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> jpegCode(const std::vector<std::uint8_t>& rgb, int w, int h,
                                   int quality) {
    const LibJpeg& jpeg = libJpeg();
    jpeg_compress_struct info{};
    JumpingErrors errors;
    useJumpingErrors(jpeg, errors);
    info.err = &errors.manager;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool done = codeInto(jpeg, info, errors, rgb.data(), w, h, quality, &out, &size);
    jpeg.destroy_compress(&info);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(out, std::free);
    if (!done) throw OtherCodecError(std::string("libjpeg: ") + errors.message);
    return std::vector<std::uint8_t>(out, out + size);
}

Picture jpegDecode(std::span<const std::uint8_t> file) {
    const LibJpeg& jpeg = libJpeg();
    jpeg_decompress_struct info{};
    JumpingErrors errors;
    useJumpingErrors(jpeg, errors);
    info.err = &errors.manager;
    std::vector<std::uint8_t> pixels;
    int w = 0;
    int h = 0;
    const bool done = decodeInto(
        jpeg, info, errors, file.data(), file.size(),
        [](void* target, std::size_t n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(target);
            v->resize(n);
            return v->data();
        },
        &pixels, &w, &h);
    jpeg.destroy_decompress(&info);
    if (!done) throw OtherCodecError(std::string("libjpeg: ") + errors.message);
    return pictureOf(pixels.data(), w, h, static_cast<std::size_t>(w) * 3);
}

}  // namespace wavebench::adapters
