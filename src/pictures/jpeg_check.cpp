#include "pictures/jpeg_check.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "pictures/decode_budget.h"

// libjpeg.h brings in jpeglib.h and with it jconfig.h, which says to jerror.h that the
// arithmetic decoder and its messages are there.
// clang-format off
#include "libjpeg/libjpeg.h"
#include <jerror.h>
// clang-format on

namespace wavebench {

namespace {

// Nothing with a destructor lives in a frame a longjmp leaves: the reason is kept as
// plain characters and made text once the pass is over.
struct Session {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    JpegCheck::Damage damage = JpegCheck::Damage::None;
    char detail[JMSG_LENGTH_MAX + 80] = {};
};

Session& sessionOf(j_common_ptr cinfo) {
    // The manager is the first member, so the session starts where it does.
    return *reinterpret_cast<Session*>(cinfo->err);
}

[[noreturn]] void stop(j_common_ptr cinfo, JpegCheck::Damage damage, const char* detail) {
    Session& session = sessionOf(cinfo);
    session.damage = damage;
    std::snprintf(session.detail, sizeof session.detail, "%s", detail);
    std::longjmp(session.jump, 1);
}

[[noreturn]] void stopCorrupt(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    char detail[JMSG_LENGTH_MAX + 80];
    // libjpeg's own words, without the prefix that would repeat ours.
    const char* reason = message;
    constexpr char kPrefix[] = "Corrupt JPEG data: ";
    if (std::strncmp(reason, kPrefix, sizeof kPrefix - 1) == 0) reason += sizeof kPrefix - 1;
    std::snprintf(detail, sizeof detail, "the JPEG data is corrupt (%s)", reason);
    stop(cinfo, JpegCheck::Damage::Corrupt, detail);
}

// libjpeg gives up: on broken structure, or on a kind of JPEG it does not decode at all
// (12-bit samples, say), which is no damage, so the words say neither.
[[noreturn]] void onError(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    char detail[JMSG_LENGTH_MAX + 80];
    std::snprintf(detail, sizeof detail, "the JPEG data cannot be decoded (%s)", message);
    stop(cinfo, JpegCheck::Damage::Corrupt, detail);
}

// Warnings (level -1) are where libjpeg reports damage it decodes through; trace messages
// (levels 0 and up) say nothing about the data. Bytes left over between the last row's
// data and the end marker count as damage too: a whole file has none, and noise that
// leaves every code valid gives itself away there.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
        // Unknown side information that leaves the pixels as the data gives them.
        case JWRN_JFIF_MAJOR:
        case JWRN_ADOBE_XFORM:
        case JWRN_BOGUS_ICC:
            return;
        case JWRN_JPEG_EOF:
            stop(cinfo, JpegCheck::Damage::CutShort,
                 "the JPEG data is truncated (the file ends before its end-of-image marker)");
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
            // The scan's data ends in the end marker where rows are still to come: a file cut
            // short with its end put back (the arithmetic decoder runs on over the missing
            // data until its codes make no sense). Any other marker there is damage within.
            if (reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI) {
                stop(cinfo, JpegCheck::Damage::CutShort,
                     "the JPEG data is truncated (the picture data ends before its last rows)");
            }
            break;
        default:
            break;
    }
    stopCorrupt(cinfo);
}

// With Huffman coding every block costs at least one bit in the scan that gives its DC
// value, so a header whose blocks outnumber the data's bits describes a picture the file
// cannot hold (arithmetic coding can spend less than a bit on a block, so it is left to
// the pass).
bool claimsMoreThanTheDataHolds(const jpeg_decompress_struct& cinfo, qsizetype fileSize) {
    if (cinfo.arith_code) return false;
    double blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        blocks += double(component.width_in_blocks) * double(component.height_in_blocks);
    }
    return blocks > 8.0 * double(fileSize);
}

// A JPEG whose data comes in more than one scan (progressive, or one component a scan) is
// decoded from a buffer of every block's 64 coefficients, 2 bytes each, for the whole
// picture, in whole MCUs, whatever part of it is shown; a single interleaved scan is
// decoded a row of blocks at a time.
qint64 coefficientBufferBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
    qint64 bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const auto roundedUp = [](qint64 blocks, int factor) {
            return (blocks + factor - 1) / factor * factor;
        };
        bytes += roundedUp(component.width_in_blocks, component.h_samp_factor) *
                 roundedUp(component.height_in_blocks, component.v_samp_factor) *
                 qint64(DCTSIZE2 * sizeof(JCOEF));
    }
    return bytes;
}

void runPass(const LibJpeg& jpeg, jpeg_decompress_struct& cinfo, Session& session,
             QByteArrayView file) {
    jpeg.mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()),
                 static_cast<unsigned long>(file.size()));
    jpeg.read_header(&cinfo, TRUE);
    // The blocks per component are known once the frame header is read, which calling
    // jpeg_calc_output_dimensions would not change.
    if (claimsMoreThanTheDataHolds(cinfo, file.size())) {
        session.damage = JpegCheck::Damage::HeaderTooLarge;
        std::snprintf(session.detail, sizeof session.detail,
                      "the JPEG header claims %u x %u pixels, more than its %lld bytes of data "
                      "can hold",
                      unsigned(cinfo.image_width), unsigned(cinfo.image_height),
                      static_cast<long long>(file.size()));
        return;
    }
    if (const qint64 needed = coefficientBufferBytes(cinfo); needed > kDecodeBudgetBytes) {
        session.damage = JpegCheck::Damage::OverBudget;
        std::snprintf(session.detail, sizeof session.detail,
                      "the picture is too large (%u x %u pixels in %s: its coefficients need "
                      "%lld MiB, more than the %d MiB a picture may take)",
                      unsigned(cinfo.image_width), unsigned(cinfo.image_height),
                      cinfo.progressive_mode ? "progressive scans" : "one scan per component",
                      static_cast<long long>(needed >> 20), kDecodeBudgetMiB);
        return;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    jpeg.start_decompress(&cinfo);
    // The row belongs to cinfo's pool, freed with it however the pass ends.
    JSAMPARRAY rows =
        (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                   cinfo.output_width * JDIMENSION(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) jpeg.read_scanlines(&cinfo, rows, 1);
    jpeg.finish_decompress(&cinfo);
}

}  // namespace

JpegCheck checkJpegData(QByteArrayView file) {
    const LibJpeg& jpeg = libJpeg();
    Session session;
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg.std_error(&session.manager);
    session.manager.error_exit = onError;
    session.manager.emit_message = onMessage;
    jpeg.create_decompress(&cinfo);
    // Everything the pass allocates belongs to cinfo, so one destroy frees it however the
    // pass ended.
    if (setjmp(session.jump) == 0) runPass(jpeg, cinfo, session, file);
    jpeg.destroy_decompress(&cinfo);
    return {session.damage, QString::fromLatin1(session.detail)};
}

}  // namespace wavebench
