// JPEG 2000 through OpenJPEG, as a J2K codestream in memory.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench::adapters {

namespace {

// The stream's bytes and where the library reads or writes next.
struct Memory {
    std::vector<std::uint8_t> bytes;
    // May lie beyond the end of bytes after a skip or seek; readFrom and writeTo both allow for
    // that.
    std::size_t at = 0;
};

// The library takes -1, not 0, as the end of the data. A request for more than is left gets the
// rest: with 10 bytes and at = 8, asking for 4 returns 2.
OPJ_SIZE_T readFrom(void* buffer, OPJ_SIZE_T count, void* data) {
    auto* m = static_cast<Memory*>(data);
    if (m->at >= m->bytes.size()) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(count, m->bytes.size() - m->at);
    std::memcpy(buffer, m->bytes.data() + m->at, n);
    m->at += n;
    return n;
}

// Grows the buffer only when the write passes its end, so going back to fill in an earlier field
// overwrites in place. A gap left by a skip is filled with zeros by resize.
OPJ_SIZE_T writeTo(void* buffer, OPJ_SIZE_T count, void* data) {
    auto* m = static_cast<Memory*>(data);
    if (m->at + count > m->bytes.size()) m->bytes.resize(m->at + count);
    std::memcpy(m->bytes.data() + m->at, buffer, count);
    m->at += count;
    return count;
}

// A negative count moves back; a move to before the start fails and leaves the position alone.
OPJ_OFF_T skipBy(OPJ_OFF_T count, void* data) {
    auto* m = static_cast<Memory*>(data);
    const auto to = static_cast<OPJ_OFF_T>(m->at) + count;
    if (to < 0) return -1;
    m->at = static_cast<std::size_t>(to);
    return count;
}

OPJ_BOOL seekTo(OPJ_OFF_T to, void* data) {
    auto* m = static_cast<Memory*>(data);
    if (to < 0) return OPJ_FALSE;
    m->at = static_cast<std::size_t>(to);
    return OPJ_TRUE;
}

// Takes the info and warning messages, so that they are dropped.
void quiet(const char*, void*) {}

// The library's last error text, kept for the refusal.
void keepError(const char* message, void* data) {
    auto* kept = static_cast<std::string*>(data);
    *kept = message;
    while (!kept->empty() && (kept->back() == '\n' || kept->back() == '\r')) kept->pop_back();
}

using Codec = std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)>;
using Stream = std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)>;
using Image = std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)>;

// The stream keeps a pointer to memory, which must therefore outlive it; callers declare memory
// first, so it is destroyed last.
Stream memoryStream(Memory& memory, bool input) {
    Stream stream(opj_stream_create(64 * 1024, input ? OPJ_TRUE : OPJ_FALSE), opj_stream_destroy);
    if (!stream) throw OtherCodecError("OpenJPEG: no stream");
    // The null is the function that would free the user data: the caller keeps ownership.
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    if (input) {
        opj_stream_set_read_function(stream.get(), readFrom);
        // The library cannot ask a callback how much there is; it needs the length to know how
        // many bytes are left.
        opj_stream_set_user_data_length(stream.get(), memory.bytes.size());
    } else {
        opj_stream_set_write_function(stream.get(), writeTo);
    }
    opj_stream_set_skip_function(stream.get(), skipBy);
    opj_stream_set_seek_function(stream.get(), seekTo);
    return stream;
}

// The codec keeps a pointer to error, so the string must be declared before the codec and stay in
// place.
void listenTo(opj_codec_t* codec, std::string& error) {
    opj_set_info_handler(codec, quiet, nullptr);
    opj_set_warning_handler(codec, quiet, nullptr);
    opj_set_error_handler(codec, keepError, &error);
}

OtherCodecError refusal(const std::string& what, const std::string& error) {
    return OtherCodecError("OpenJPEG " + what + (error.empty() ? "" : ": " + error));
}

}  // namespace

// Copies the bytes into one plane per component, sets up a single-layer lossy encoding and
// collects the codestream in memory. The unique_ptrs release the library's objects on every throw.
std::vector<std::uint8_t> jpeg2000Code(const std::vector<std::uint8_t>& rgb, int w, int h,
                                       int ratio) {
    opj_image_cmptparm_t components[3];
    std::memset(components, 0, sizeof components);
    for (opj_image_cmptparm_t& c : components) {
        // A step of 1 both ways: all three components have full resolution, with no subsampling.
        c.dx = c.dy = 1;
        c.w = static_cast<OPJ_UINT32>(w);
        c.h = static_cast<OPJ_UINT32>(h);
        c.prec = 8;
        c.sgnd = 0;
    }
    Image image(opj_image_create(3, components, OPJ_CLRSPC_SRGB), opj_image_destroy);
    if (!image) throw OtherCodecError("OpenJPEG: no image");
    image->x0 = image->y0 = 0;
    // The picture's far corner on the library's reference grid. With the origin at 0 and steps of
    // 1 it equals the size.
    image->x1 = static_cast<OPJ_UINT32>(w);
    image->y1 = static_cast<OPJ_UINT32>(h);
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < pixels; ++i) {
        // From interleaved bytes to planes: the green of pixel 2 is rgb[7] and goes to
        // comps[1].data[2].
        for (int c = 0; c < 3; ++c) image->comps[c].data[i] = rgb[3 * i + c];
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // A compression ratio, not a quality: a 100 x 100 picture has 30000 bytes, so 20 asks for
    // about 1500. Larger values mean smaller files.
    parameters.tcp_rates[0] = static_cast<float>(ratio);
    // Selects allocation by rate, the mode in which tcp_rates counts.
    parameters.cp_disto_alloc = 1;
    parameters.irreversible = 1;  // the 9/7 wavelet, the lossy one
    parameters.tcp_mct = 1;       // and the colour transform
    // Each resolution level halves the picture; the smallest must keep a pixel.
    int levels = 1;
    while (levels < 6 && (std::min(w, h) >> levels) > 0) ++levels;
    // A shorter side of 8 gives 4 levels (8, 4, 2, 1), a side of 1 gives 1, and from 32 up the cap
    // of 6 holds.
    parameters.numresolution = levels;

    std::string error;
    Codec codec(opj_create_compress(OPJ_CODEC_J2K), opj_destroy_codec);
    if (!codec) throw OtherCodecError("OpenJPEG: no encoder");
    listenTo(codec.get(), error);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get())) {
        throw refusal("refused the settings", error);
    }
    Memory memory;
    Stream stream = memoryStream(memory, false);
    // The three calls must run in this order; || stops at the first failure, whose message is then
    // in error.
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) ||
        !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get())) {
        throw refusal("could not code the picture", error);
    }
    // A member of a local is not moved by a plain return, so without std::move the whole file
    // would be copied.
    return std::move(memory.bytes);
}

// Reads a codestream back into a picture, accepting only three components of equal size.
Picture jpeg2000Decode(std::span<const std::uint8_t> file) {
    // A copy, because the stream callbacks work on a Memory that owns its bytes.
    Memory memory{std::vector<std::uint8_t>(file.begin(), file.end()), 0};
    std::string error;
    Codec codec(opj_create_decompress(OPJ_CODEC_J2K), opj_destroy_codec);
    if (!codec) throw OtherCodecError("OpenJPEG: no decoder");
    listenTo(codec.get(), error);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) throw refusal("decoder", error);
    Stream stream = memoryStream(memory, true);
    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw)) {
        // raw has no owner yet, so it is released by hand. It may still be null, which
        // opj_image_destroy accepts.
        opj_image_destroy(raw);
        throw refusal("could not read the header", error);
    }
    Image image(raw, opj_image_destroy);
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get())) {
        throw refusal("could not decode the file", error);
    }
    if (image->numcomps != 3) throw OtherCodecError("OpenJPEG: not three components");
    const int w = static_cast<int>(image->comps[0].w);
    const int h = static_cast<int>(image->comps[0].h);
    // The loop below uses one index for all three planes, so a subsampled or empty one must be
    // refused first.
    for (int c = 0; c < 3; ++c) {
        if (static_cast<int>(image->comps[c].w) != w || static_cast<int>(image->comps[c].h) != h ||
            !image->comps[c].data) {
            throw OtherCodecError("OpenJPEG: components of different sizes");
        }
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Clamped before the cast, which would otherwise wrap: 300 would become 44 instead of
            // 255.
            rgb[3 * i + c] = static_cast<std::uint8_t>(std::clamp(image->comps[c].data[i], 0, 255));
        }
    }
    return pictureOf(rgb.data(), w, h, static_cast<std::size_t>(w) * 3);
}

}  // namespace wavebench::adapters
