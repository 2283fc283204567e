#include "codec/lab/coefficient_coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <type_traits>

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

// The classes' upper ends 0, 1, 2, 3, 5, 7, 11, 17, 29, 59, then all above (60 and up read
// as 60), as a table.
constexpr int kActivityCap = 60;
constexpr auto kActivityClass = [] {
    constexpr int kUpper[kActivityClasses - 1] = {0, 1, 2, 3, 5, 7, 11, 17, 29, 59};
    std::array<std::uint8_t, kActivityCap + 1> classes{};
    for (int a = 0; a <= kActivityCap; ++a) {
        int c = 0;
        while (c < kActivityClasses - 1 && a > kUpper[c]) ++c;
        classes[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(c);
    }
    return classes;
}();

int activityClass(int activity) {
    return kActivityClass[static_cast<std::size_t>(std::min(activity, kActivityCap))];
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

int magnitude(std::int32_t v) {
    // Held so that a sum of eight cannot overflow.
    return std::min(v < 0 ? -v : v, std::int32_t{1} << 27);
}

// What a context reads of the band as it is coded (for the averages, the prediction
// differences): the magnitudes and signs of the two rows above, each with a margin of one
// zero either side, and the row's own last two places. At the start of a row the part of
// every place's activity that lies above it, 2|N| + |NW| + |NE| + |NN|, is summed for the
// whole row at once; only W and WW are added place by place.
class CodedNeighbours {
  public:
    void start(int width) {
        const auto padded = static_cast<std::size_t>(width) + 2;
        for (auto* row : {&current_, &above_, &twoAbove_}) row->assign(padded, 0);
        currentSigns_.assign(padded, kZeroSign);
        aboveSigns_.assign(padded, kZeroSign);
        aboveActivity_.assign(static_cast<std::size_t>(width), 0);
    }
    // Before each row: the row just coded moves up, and the activity from above is summed.
    void startRow() {
        std::swap(twoAbove_, above_);
        std::swap(above_, current_);  // current_ now holds the oldest row, its margins 0
        std::swap(aboveSigns_, currentSigns_);
        const std::int32_t* n = above_.data() + 1;
        const std::int32_t* nn = twoAbove_.data() + 1;
        for (std::size_t x = 0; x < aboveActivity_.size(); ++x) {
            aboveActivity_[x] = 2 * n[x] + n[x - 1] + n[x + 1] + nn[x];
        }
        west_ = westWest_ = 0;
        westSign_ = kZeroSign;
    }
    // 2|W| + 2|N| + |NW| + |NE| + |WW| + |NN| at place x of the row.
    int activity(std::size_t x) const { return aboveActivity_[x] + 2 * west_ + westWest_; }
    // 3 sign(W) + sign(N), each sign 0 negative, 1 zero, 2 positive.
    int signs(std::size_t x) const { return 3 * westSign_ + aboveSigns_[x + 1]; }
    // Place x of the row is coded as v.
    void set(std::size_t x, std::int32_t v) {
        westWest_ = west_;
        west_ = magnitude(v);
        westSign_ = static_cast<std::uint8_t>(1 + (v > 0) - (v < 0));
        current_[x + 1] = west_;
        currentSigns_[x + 1] = westSign_;
    }

  private:
    static constexpr std::uint8_t kZeroSign = 1;
    std::vector<std::int32_t> current_, above_, twoAbove_;
    std::vector<std::uint8_t> currentSigns_, aboveSigns_;
    std::vector<int> aboveActivity_;
    int west_ = 0, westWest_ = 0;
    int westSign_ = kZeroSign;
};

std::int32_t median3(std::int32_t a, std::int32_t b, std::int32_t c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The prediction of the averages at (x, y) from the indices already rebuilt, `values` the
// band's w values a row.
std::int32_t predicted(const std::int32_t* values, int w, int x, int y) {
    const std::int32_t* here = values + static_cast<std::ptrdiff_t>(y) * w + x;
    if (x == 0 && y == 0) return 0;
    if (y == 0) return here[-1];
    if (x == 0) return here[-w];
    const std::int64_t west = here[-1], north = here[-w], northWest = here[-w - 1];
    const std::int64_t plane =
        std::clamp<std::int64_t>(west + north - northWest, -(1 << 30), 1 << 30);
    return median3(static_cast<std::int32_t>(west), static_cast<std::int32_t>(north),
                   static_cast<std::int32_t>(plane));
}

// The decisions of one value, written (Writer) or read back (Reader) in the same order
// with the same models.
class Writer {
  public:
    void value(std::int32_t v, ChannelModels& m, const Neighbourhood& c) {
        coder_.encode(v == 0 ? 0 : 1, m.zero[c.group][c.activity][c.parentNonZero]);
        if (v != 0) nonZero(v, m, c);
    }
    std::vector<std::uint8_t> finish() { return coder_.finish(); }

  private:
    // Most indices are 0: the rest of a value's decisions stay out of the walk's loop.
    [[gnu::noinline]] void nonZero(std::int32_t v, ChannelModels& m, const Neighbourhood& c) {
        const std::int64_t size = std::llabs(static_cast<std::int64_t>(v));
        coder_.encode(v < 0 ? 1 : 0, m.sign[c.orientation][c.signs]);
        coder_.encode(size > 1 ? 1 : 0, m.aboveOne[c.group][c.activity]);
        if (size == 1) return;
        coder_.encode(size > 2 ? 1 : 0, m.aboveTwo[c.group][c.activity]);
        if (size == 2) return;
        const std::uint64_t rest = static_cast<std::uint64_t>(size - 3) + 1;
        const int bits = std::bit_width(rest) - 1;
        const int high = c.activity >= 6 ? 1 : 0;
        for (int i = 0; i < bits; ++i) coder_.encode(1, m.prefix[high][i]);
        coder_.encode(0, m.prefix[high][bits]);
        for (int i = bits - 1; i >= 0; --i) coder_.encodeEven(static_cast<int>((rest >> i) & 1));
    }

    BinaryEncoder coder_;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> data) : coder_(data) {}
    std::int32_t value(ChannelModels& m, const Neighbourhood& c) {
        if (coder_.decode(m.zero[c.group][c.activity][c.parentNonZero]) == 0) return 0;
        return nonZero(m, c);
    }

  private:
    [[gnu::noinline]] std::int32_t nonZero(ChannelModels& m, const Neighbourhood& c) {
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

    BinaryDecoder coder_;
};

// Walks every place of every band; `code(models, context, v)` writes the value v (for the
// averages, the prediction difference) or reads one, and returns it. Decoding (indices not
// const) stores what is read; encoding leaves the indices as they are.
template <typename Indices, typename Code>
void walk(Indices& indices, Code code) {
    constexpr bool kStores = !std::is_const_v<Indices>;
    ChannelModels luma{}, chroma{};
    CodedNeighbours coded;
    std::vector<std::uint8_t> parentNonZero;  // of the row being coded, place by place
    for (std::size_t channel = 0; channel < indices.size(); ++channel) {
        ChannelModels& models = channel == 0 ? luma : chroma;
        auto& bands = indices[channel];
        for (std::size_t b = 0; b < bands.size(); ++b) {
            auto& band = bands[b];
            const bool averages = band.orientation == Orientation::Average;
            if (band.values.size() !=
                static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height)) {
                throw CoderError("a band whose values do not fill it");
            }
            coded.start(band.width);
            const IndexBand* parent = b >= 4 ? &bands[b - 3] : nullptr;
            Neighbourhood c{bandGroup(band), 0, 0, 0, static_cast<int>(band.orientation)};
            auto* values = band.values.data();
            parentNonZero.assign(static_cast<std::size_t>(band.width), 0);
            for (int y = 0; y < band.height; ++y) {
                if (parent != nullptr) {
                    const std::int32_t* parentRow =
                        parent->values.data() +
                        static_cast<std::size_t>(std::min(y / 2, parent->height - 1)) *
                            static_cast<std::size_t>(parent->width);
                    // Places 2k and 2k + 1 share parent k; past the parent's last column
                    // they read that column.
                    const int pairs = std::min(band.width / 2, parent->width);
                    std::uint8_t* flags = parentNonZero.data();
                    for (int k = 0; k < pairs; ++k) {
                        const auto flag = static_cast<std::uint8_t>(parentRow[k] != 0);
                        flags[2 * k] = flag;
                        flags[2 * k + 1] = flag;
                    }
                    for (int x = 2 * pairs; x < band.width; ++x) {
                        flags[x] = parentRow[std::min(x / 2, parent->width - 1)] != 0 ? 1 : 0;
                    }
                }
                std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(band.width);
                coded.startRow();
                for (int x = 0; x < band.width; ++x, ++at) {
                    const auto place = static_cast<std::size_t>(x);
                    c.activity = activityClass(coded.activity(place));
                    c.signs = coded.signs(place);
                    c.parentNonZero = parentNonZero[static_cast<std::size_t>(x)];
                    if (averages) {
                        const std::int32_t prediction = predicted(values, band.width, x, y);
                        const std::int32_t difference = code(models, c, values[at] - prediction);
                        coded.set(place, difference);
                        const std::int64_t value = std::int64_t{difference} + prediction;
                        if (value > kIndexLimit || value < -kIndexLimit) {
                            throw CoderError("an index beyond 2^28");
                        }
                        if constexpr (kStores) values[at] = static_cast<std::int32_t>(value);
                    } else {
                        const std::int32_t value = code(models, c, values[at]);
                        coded.set(place, value);
                        if constexpr (kStores) values[at] = value;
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
            // The band's least and greatest first, in a loop with no exit that vectorises.
            std::int32_t least = 0, greatest = 0;
            for (std::int32_t v : band.values) {
                least = std::min(least, v);
                greatest = std::max(greatest, v);
            }
            if (greatest > kIndexLimit || least < -kIndexLimit) {
                throw CoderError("an index beyond 2^28");
            }
        }
    }
    Writer writer;
    walk(indices, [&](ChannelModels& m, const Neighbourhood& c, std::int32_t v) {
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
