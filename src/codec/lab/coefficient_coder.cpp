#include "codec/lab/coefficient_coder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "codec/lab/binary_coder.h"

namespace wavebench::lab {

namespace {

constexpr int kGroups = 7;
constexpr int kActivityClasses = 11;
// Indices are held within +-2^28 (quantiser.h), so the averages' prediction differences
// lie within +-2^29 and need at most 29 prefix bits.
constexpr std::int32_t kIndexLimit = 1 << 28;
constexpr int kMaxPrefix = 31;

int bandGroup(const IndexBand& band) {
    if (band.orientation == Orientation::Average) return 0;
    const int diagonal = band.orientation == Orientation::Diagonal ? 1 : 0;
    return 1 + 2 * (std::min(band.level, 3) - 1) + diagonal;
}

// The classes' upper ends 0, 1, 2, 3, 5, 7, 11, 17, 29, 59, then all above, as a table.
constexpr auto kActivityClass = [] {
    constexpr int kUpper[kActivityClasses - 1] = {0, 1, 2, 3, 5, 7, 11, 17, 29, 59};
    std::array<std::uint8_t, 60> classes{};
    for (int a = 0; a < 60; ++a) {
        int c = 0;
        while (c < kActivityClasses - 1 && a > kUpper[c]) ++c;
        classes[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(c);
    }
    return classes;
}();

int activityClass(int activity) {
    return activity < 60 ? kActivityClass[static_cast<std::size_t>(activity)]
                         : kActivityClasses - 1;
}

int signOf(std::int32_t v) {
    return v < 0 ? 0 : (v == 0 ? 1 : 2);
}

struct ChannelModels {
    BitModel zero[kGroups][kActivityClasses][2];
    BitModel sign[4][9];
    BitModel aboveOne[kGroups][kActivityClasses];
    BitModel aboveTwo[kGroups][kActivityClasses];
    BitModel prefix[2][kMaxPrefix];
};

// What the models are chosen by at one place, from what is already coded.
struct Neighbourhood {
    int group;
    int activity;  // class
    int parentNonZero;
    int signs;
    int orientation;
};

// The magnitudes a context reads: the band's own indices (for the averages, the
// prediction differences) as they are coded, place by place.
class BandView {
  public:
    BandView(const std::vector<std::int32_t>& v, int w, int h) : v_(v), w_(w), h_(h) {}
    std::int32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
        return inside(x, y);
    }
    // A place known to lie in the band.
    std::int32_t inside(int x, int y) const {
        return v_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                  static_cast<std::size_t>(x)];
    }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    const std::vector<std::int32_t>& v_;
    int w_, h_;
};

int magnitude(std::int32_t v) {
    // Held so that a sum of eight cannot overflow.
    return static_cast<int>(std::min<std::int64_t>(std::llabs(v), 1 << 27));
}

// Only places before (x, y) in raster order are read; y - 2's NE lies on an earlier row.
Neighbourhood around(const BandView& band, const BandView* parent, int x, int y, int group,
                     int orientation) {
    const bool inside = x >= 2 && y >= 2 && x + 1 < band.width();
    auto read = [&](int dx, int dy) {
        return inside ? band.inside(x + dx, y + dy) : band.at(x + dx, y + dy);
    };
    const std::int32_t w = read(-1, 0), n = read(0, -1);
    const int activity = 2 * magnitude(w) + 2 * magnitude(n) + magnitude(read(-1, -1)) +
                         magnitude(read(1, -1)) + magnitude(read(-2, 0)) + magnitude(read(0, -2));
    int parentNonZero = 0;
    if (parent != nullptr) {
        const int px = std::min(x / 2, parent->width() - 1);
        const int py = std::min(y / 2, parent->height() - 1);
        parentNonZero = parent->at(px, py) != 0 ? 1 : 0;
    }
    return {group, activityClass(activity), parentNonZero, 3 * signOf(w) + signOf(n), orientation};
}

std::int32_t median3(std::int32_t a, std::int32_t b, std::int32_t c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The prediction of the averages at (x, y) from the indices already rebuilt.
std::int32_t predicted(const BandView& values, int x, int y) {
    if (x == 0 && y == 0) return 0;
    if (y == 0) return values.at(x - 1, y);
    if (x == 0) return values.at(x, y - 1);
    const std::int64_t w = values.at(x - 1, y), n = values.at(x, y - 1);
    const std::int64_t nw = values.at(x - 1, y - 1);
    const std::int64_t plane = std::clamp<std::int64_t>(w + n - nw, -(1 << 30), 1 << 30);
    return median3(static_cast<std::int32_t>(w), static_cast<std::int32_t>(n),
                   static_cast<std::int32_t>(plane));
}

// The decisions of one value, written (Writer) or read back (Reader) in the same order
// with the same models.
class Writer {
  public:
    void value(std::int32_t v, ChannelModels& m, const Neighbourhood& c) {
        const std::int64_t size = std::llabs(static_cast<std::int64_t>(v));
        coder_.encode(size == 0 ? 0 : 1, m.zero[c.group][c.activity][c.parentNonZero]);
        if (size == 0) return;
        coder_.encode(v < 0 ? 1 : 0, m.sign[c.orientation][c.signs]);
        coder_.encode(size > 1 ? 1 : 0, m.aboveOne[c.group][c.activity]);
        if (size == 1) return;
        coder_.encode(size > 2 ? 1 : 0, m.aboveTwo[c.group][c.activity]);
        if (size == 2) return;
        const std::uint64_t rest = static_cast<std::uint64_t>(size - 3) + 1;
        int bits = 0;
        while ((rest >> (bits + 1)) != 0) ++bits;
        const int high = c.activity >= 6 ? 1 : 0;
        for (int i = 0; i < bits; ++i) coder_.encode(1, m.prefix[high][i]);
        coder_.encode(0, m.prefix[high][bits]);
        for (int i = bits - 1; i >= 0; --i) coder_.encodeEven(static_cast<int>((rest >> i) & 1));
    }
    std::vector<std::uint8_t> finish() { return coder_.finish(); }

  private:
    BinaryEncoder coder_;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> data) : coder_(data) {}
    std::int32_t value(ChannelModels& m, const Neighbourhood& c) {
        if (coder_.decode(m.zero[c.group][c.activity][c.parentNonZero]) == 0) return 0;
        const bool negative = coder_.decode(m.sign[c.orientation][c.signs]) == 1;
        std::int64_t size = 1;
        if (coder_.decode(m.aboveOne[c.group][c.activity]) == 1) {
            size = 2;
            if (coder_.decode(m.aboveTwo[c.group][c.activity]) == 1) {
                const int high = c.activity >= 6 ? 1 : 0;
                int bits = 0;
                while (coder_.decode(m.prefix[high][bits]) == 1) {
                    if (++bits >= kMaxPrefix - 1) throw CoderError("an index beyond 2^29");
                }
                std::uint64_t rest = 1;
                for (int i = 0; i < bits; ++i) rest = (rest << 1) | coder_.decodeEven();
                size = static_cast<std::int64_t>(rest) - 1 + 3;
                if (size > (std::int64_t{1} << 29)) throw CoderError("an index beyond 2^29");
            }
        }
        return static_cast<std::int32_t>(negative ? -size : size);
    }

  private:
    BinaryDecoder coder_;
};

// Walks every place of every band; `code(models, context, x, y, band, coded)` writes or
// reads the value (for the averages, the prediction difference) and returns it.
template <typename Code>
void walk(PictureIndices& indices, Code code) {
    ChannelModels luma{}, chroma{};
    for (std::size_t channel = 0; channel < indices.size(); ++channel) {
        ChannelModels& models = channel == 0 ? luma : chroma;
        ChannelIndices& bands = indices[channel];
        std::vector<std::int32_t> differences;  // of the averages
        for (std::size_t b = 0; b < bands.size(); ++b) {
            IndexBand& band = bands[b];
            const bool averages = band.orientation == Orientation::Average;
            if (band.values.size() !=
                static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height)) {
                throw CoderError("a band whose values do not fill it");
            }
            differences.assign(averages ? band.values.size() : 0, 0);
            const BandView own(averages ? differences : band.values, band.width, band.height);
            const BandView values(band.values, band.width, band.height);
            std::optional<BandView> parent;
            if (b >= 4)
                parent.emplace(bands[b - 3].values, bands[b - 3].width, bands[b - 3].height);
            const int group = bandGroup(band);
            const int orientation = static_cast<int>(band.orientation);
            for (int y = 0; y < band.height; ++y) {
                for (int x = 0; x < band.width; ++x) {
                    const Neighbourhood c =
                        around(own, parent ? &*parent : nullptr, x, y, group, orientation);
                    const std::size_t at = static_cast<std::size_t>(y) * band.width + x;
                    if (averages) {
                        const std::int32_t prediction = predicted(values, x, y);
                        differences[at] = code(models, c, band.values[at] - prediction);
                        const std::int64_t value = std::int64_t{differences[at]} + prediction;
                        if (value > kIndexLimit || value < -kIndexLimit) {
                            throw CoderError("an index beyond 2^28");
                        }
                        band.values[at] = static_cast<std::int32_t>(value);
                    } else {
                        band.values[at] = code(models, c, band.values[at]);
                    }
                }
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> encodeIndices(const PictureIndices& indices) {
    for (const ChannelIndices& bands : indices) {
        for (const IndexBand& band : bands) {
            for (std::int32_t v : band.values) {
                if (v > kIndexLimit || v < -kIndexLimit) throw CoderError("an index beyond 2^28");
            }
        }
    }
    PictureIndices copy = indices;
    Writer writer;
    walk(copy, [&](ChannelModels& m, const Neighbourhood& c, std::int32_t v) {
        writer.value(v, m, c);
        return v;
    });
    return writer.finish();
}

void decodeIndices(std::span<const std::uint8_t> data, PictureIndices& shape) {
    Reader reader(data);
    walk(shape, [&](ChannelModels& m, const Neighbourhood& c, std::int32_t) {
        return reader.value(m, c);
    });
}

}  // namespace wavebench::lab
