/*
 * Measures how strongly one unit in each wavelet band shows in the rebuilt samples, and keeps the
 * results for later calls. bandNorms looks in a store shared by all threads and calls computeNorms
 * only when the key is new.
 */
#include "codec/lab/band_norms.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "codec/lab/chroma_420.h"

namespace wavebench::lab {

namespace {

std::vector<double> computeNorms(int width, int height, Wavelet wavelet, int levels,
                                 const UpsampledSize* upsampledTo) {
    Pyramid pyramid = emptyPyramid(width, height, wavelet, levels);
    std::vector<double> norms;
    for (Band& band : pyramid.bands) {
        SamplePlane& v = band.values;
        if (v.values.empty()) {
            // An empty band has no place to set, but still gets an entry so that the norms stay
            // parallel to the bands.
            norms.push_back(1);
            continue;
        }
        double& middle = v.at(v.width / 2, v.height / 2);
        middle = 1;
        SamplePlane rebuilt = inverseWavelet(pyramid, wavelet, false);
        // Back to 0 before the next band, or its norm would include this unit too.
        middle = 0;
        if (upsampledTo != nullptr) {
            rebuilt = upsample420(rebuilt, upsampledTo->width, upsampledTo->height);
        }
        double sum = 0;
        for (double s : rebuilt.values) sum += s * s;
        norms.push_back(std::sqrt(sum));
    }
    return norms;
}

}  // namespace

std::vector<double> bandNorms(int width, int height, Wavelet wavelet, int levels,
                              const UpsampledSize* upsampledTo) {
    using Key = std::tuple<int, int, Wavelet, int, int, int>;
    static std::mutex mutex;
    static std::map<Key, std::vector<double>> kept;
    const Key key{width,
                  height,
                  wavelet,
                  levels,
                  upsampledTo ? upsampledTo->width : 0,
                  upsampledTo ? upsampledTo->height : 0};
    {
        const std::lock_guard lock(mutex);
        if (auto found = kept.find(key); found != kept.end()) return found->second;
    }
    // Computed without the lock, so other callers are not held up meanwhile. Two threads may work
    // out the same key; the later emplace then changes nothing.
    std::vector<double> norms = computeNorms(width, height, wavelet, levels, upsampledTo);
    const std::lock_guard lock(mutex);
    // A long-running front end codes a few sizes; a bound keeps a stream of odd sizes from
    // growing the store for ever.
    if (kept.size() >= 64) kept.clear();
    kept.emplace(key, norms);
    return norms;
}

}  // namespace wavebench::lab
