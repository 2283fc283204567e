// The other codecs' rows of a sweep, the lab's among them, apart from the coefficient file
// and the window's JPEG comparison, so that the window links neither OpenJPEG nor libwebp.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "codec/ssim.h"
#include "frontend/figures/compared_corner.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/real_files/lab_files.h"
#include "other_codecs/other_codecs.h"

namespace wavebench {

namespace {

// NaN stands for a figure that was not measured, which 0 could not do. It compares unequal even to
// itself, so a reader has to test it with isnan or look at the gap beside it.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

OtherCodec otherCodecOf(SweepCodec codec) {
    switch (codec) {
        case SweepCodec::Jpeg:
            return OtherCodec::Jpeg;
        case SweepCodec::Jpeg2000:
            return OtherCodec::Jpeg2000;
        case SweepCodec::Webp:
            return OtherCodec::Webp;
        case SweepCodec::Wavebench:
        case SweepCodec::Lab:
            break;
    }
    // Wavebench and Lab break out of the switch to here. measureOtherCodec takes Lab aside before
    // calling, so of the named codecs only Wavebench can bring it to this throw.
    throw std::logic_error("ours is no other codec");
}

// The picture's top-left corner that the panes show, as a pane of its own size.
Pane cornerPane(const Picture& picture, PictureExtent corner) {
    Pane pane(corner.width, corner.height);
    pane.setPicture(picture);
    return pane;
}

}  // namespace

// Both branches fill one CodedPicture with a file and its decoded picture, so everything after
// them measures the lab and the other codecs in the same way.
SweepMeasures measureOtherCodec(const Picture& picture, const SweepSetting& setting) {
    const PictureExtent corner{std::clamp(picture.width, 0, Pane::kSide),
                               std::clamp(picture.height, 0, Pane::kSide)};
    const Pane source = cornerPane(picture, corner);
    CodedPicture coded;
    if (setting.codec == SweepCodec::Lab) {
        // codeLabCorner gets the whole picture and cuts the same corner itself. Its own figures
        // are not used; they are measured again below.
        LabCoded lab = codeLabCorner(picture, labConfigOf(labSettingText(setting)));
        coded = {std::move(lab.encoded.file), std::move(lab.decoded)};
    } else {
        coded = codeAndDecode(otherCodecOf(setting.codec), cornerPicture(source, corner),
                              setting.codecSetting);
    }
    // The rebuilt pane takes the source's corner as its size, so the two panes match in extent
    // when they are compared.
    const Pane rebuilt = cornerPane(coded.decoded, corner);

    SweepMeasures m;
    m.transformGap = FiguresGap::OtherCodec;
    m.entropy.fill(kMissing);
    m.entropyOverall = kMissing;
    m.picture = {picture.width, picture.height};
    m.compared = corner;
    m.rebuildGap = FiguresGap::None;
    m.psnr = colourPsnr(source, rebuilt);
    m.quality.gap = FiguresGap::OtherCodec;
    m.quality.limitedPsnr = {kMissing, kMissing, kMissing, kMissing};
    // SSIM needs a full window in both directions, so one short side is enough to leave it out.
    // PSNR has no such limit and is still reported.
    if (corner.width < kSsimWindow || corner.height < kSsimWindow) {
        m.quality.ssimGap = FiguresGap::PictureTooSmall;
        m.quality.ssim = {kMissing, kMissing, kMissing, kMissing};
    } else {
        m.quality.ssimGap = FiguresGap::None;
        m.quality.ssim = colourSsim(source, rebuilt);
    }
    m.file.gap = FiguresGap::None;
    m.file.bytes = static_cast<double>(coded.file.size());
    m.file.bitsPerPixel = bitsPerPixel(coded.file.size(), corner);
    // The file's PSNR and SSIM are copied from the figures above, not measured anew, so the two
    // groups agree; they have to be set after them.
    m.file.psnrOverall = m.psnr.overall;
    m.file.ssimGap = m.quality.ssimGap;
    m.file.ssim = m.quality.ssim.mean;
    return m;
}

}  // namespace wavebench
