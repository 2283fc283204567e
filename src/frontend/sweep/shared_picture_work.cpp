/*
 * Makes each shared part of a picture's work once under a std::once_flag, so threads that ask
 * together wait for the one making it and then read the same object.
 */
#include "frontend/sweep/shared_picture_work.h"

#include <stdexcept>

namespace wavebench {

const SsimSource& SharedPictureWork::ssimSource(const Pane& source) {
    std::call_once(ssimMade_, [&] { ssim_ = std::make_unique<SsimSource>(source); });
    return *ssim_;
}

const Unthresholded& SharedPictureWork::unthresholded(const Workbench& bench, Channel channel) {
    const auto& record = bench.cycle.lastTransform;
    if (!record) throw std::logic_error("the threshold-0 transform of a cycle not transformed");
    const int count = record->of(channel).levelCount;
    if (count < kFewestLevels || count > kMostLevels) {
        throw std::logic_error("a transform's level count out of its range");
    }
    // One slot per channel and level count, indexed by the count itself, so settings with
    // different counts do not wait for each other here.
    Wave& wave = waves_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(count)];
    std::call_once(wave.once, [&] { wave.made = wavebench::unthresholded(bench, channel); });
    return wave.made;
}

UnthresholdedOf SharedPictureWork::unthresholdedOf(const Workbench& bench) {
    // The callable keeps references to this object and to bench, so both must outlive it.
    return [this, &bench](Channel channel) -> const Unthresholded& {
        return unthresholded(bench, channel);
    };
}

SsimSourceOf SharedPictureWork::ssimSources() {
    return [this](const Pane& source) -> const SsimSource& { return ssimSource(source); };
}

}  // namespace wavebench
