#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "codec/lab/binary_coder.h"
#include "lab_pictures.h"

namespace wavebench::lab {
namespace {

// A stream of bits, each with the number of the model it is coded with.
struct Symbol {
    int bit;
    int context;
};

struct StreamCase {
    const char* name;
    std::function<std::vector<Symbol>(std::mt19937&)> make;
};

std::vector<Symbol> bernoulli(std::mt19937& random, std::size_t n, double oneProbability) {
    std::bernoulli_distribution one(oneProbability);
    std::vector<Symbol> s;
    for (std::size_t i = 0; i < n; ++i) s.push_back({one(random) ? 1 : 0, 0});
    return s;
}

const StreamCase kStreams[] = {
    {"empty", [](std::mt19937&) { return std::vector<Symbol>{}; }},
    {"one_bit",
     [](std::mt19937&) {
         return std::vector<Symbol>{{1, 0}};
     }},
    {"all_zero",
     [](std::mt19937&) {
         return std::vector<Symbol>(20000, {0, 0});
     }},
    {"all_one",
     [](std::mt19937&) {
         return std::vector<Symbol>(20000, {1, 0});
     }},
    {"alternating",
     [](std::mt19937&) {
         std::vector<Symbol> s;
         for (int i = 0; i < 20000; ++i) s.push_back({i % 2, 0});
         return s;
     }},
    {"alternating_in_two_contexts",
     [](std::mt19937&) {
         std::vector<Symbol> s;
         for (int i = 0; i < 20000; ++i) s.push_back({i % 2, i % 2});
         return s;
     }},
    {"even", [](std::mt19937& r) { return bernoulli(r, 20000, 0.5); }},
    {"one_in_100", [](std::mt19937& r) { return bernoulli(r, 20000, 0.01); }},
    {"one_in_10000", [](std::mt19937& r) { return bernoulli(r, 50000, 0.0001); }},
    {"almost_all_one", [](std::mt19937& r) { return bernoulli(r, 20000, 0.999); }},
    {"many_contexts",
     [](std::mt19937& r) {
         std::uniform_int_distribution<int> context(0, 15);
         std::uniform_real_distribution<double> u(0, 1);
         std::vector<Symbol> s;
         for (int i = 0; i < 30000; ++i) {
             const int c = context(r);
             s.push_back({u(r) < c / 16.0 ? 1 : 0, c});
         }
         return s;
     }},
    {"carry_runs",  // long 0xFF runs in the low end: all ones at the lowest odds
     [](std::mt19937&) {
         std::vector<Symbol> s(3000, {0, 0});
         s.insert(s.end(), 3000, {1, 1});
         return s;
     }},
};

class BinaryCoder : public ::testing::TestWithParam<StreamCase> {};

// What an ideal coder would spend with the same models: -log2 of each bit's probability
// as the model gave it, the model then learning the bit.
double idealBits(const std::vector<Symbol>& symbols, int contexts) {
    std::vector<BitModel> models(static_cast<std::size_t>(contexts));
    double bits = 0;
    for (const Symbol& s : symbols) {
        BitModel& m = models[static_cast<std::size_t>(s.context)];
        const double p0 = m.zeroProbability() / 65536.0;
        bits -= std::log2(s.bit == 0 ? p0 : 1 - p0);
        m.update(s.bit);
    }
    return bits;
}

// The empirical entropy of the stream, context by context: what no adaptive code can beat
// by more than its learning cost.
double entropyBits(const std::vector<Symbol>& symbols, int contexts) {
    std::vector<double> ones(static_cast<std::size_t>(contexts)), all(ones.size());
    for (const Symbol& s : symbols) {
        all[static_cast<std::size_t>(s.context)] += 1;
        ones[static_cast<std::size_t>(s.context)] += s.bit;
    }
    double bits = 0;
    for (std::size_t c = 0; c < all.size(); ++c) {
        for (double k : {ones[c], all[c] - ones[c]}) {
            if (k > 0) bits -= k * std::log2(k / all[c]);
        }
    }
    return bits;
}

TEST_P(BinaryCoder, RoundTripsWithinItsBound) {
    std::mt19937 random = testing::seededGenerator(41);
    const std::vector<Symbol> symbols = GetParam().make(random);
    constexpr int kContexts = 16;
    std::vector<BitModel> models(kContexts);
    BinaryEncoder encoder;
    for (const Symbol& s : symbols)
        encoder.encode(s.bit, models[static_cast<std::size_t>(s.context)]);
    const std::vector<std::uint8_t> bytes = encoder.finish();

    std::vector<BitModel> decoding(kContexts);
    BinaryDecoder decoder(bytes);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        ASSERT_EQ(decoder.decode(decoding[static_cast<std::size_t>(symbols[i].context)]),
                  symbols[i].bit)
            << "bit " << i << "; " << testing::seedNote();
    }
    // The coder against its models: 4 bytes of ending, and under 0.006 bits a bit for the
    // range's rounding (binary_coder.h).
    const double ideal = idealBits(symbols, kContexts);
    EXPECT_LE(8.0 * bytes.size(), ideal + 32 + 0.006 * symbols.size()) << testing::seedNote();
    // The models against the entropy: learning costs about log2(n) a context, the steady
    // rate of 1/32 about 0.03 bits a bit at most; the floor of 1/2048 caps the cheapest bit
    // at 0.0007 bits.
    const double entropy = entropyBits(symbols, kContexts);
    EXPECT_LE(ideal, entropy + 0.03 * symbols.size() + 0.0008 * symbols.size() + 16 * 20)
        << testing::seedNote();
}

INSTANTIATE_TEST_SUITE_P(Streams, BinaryCoder, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryCoder, EvenBitsCostOneBitEach) {
    std::mt19937 random = testing::seededGenerator(42);
    std::bernoulli_distribution one(0.5);
    std::vector<int> bits(8000);
    BinaryEncoder encoder;
    for (int& b : bits) {
        b = one(random) ? 1 : 0;
        encoder.encodeEven(b);
    }
    const auto bytes = encoder.finish();
    EXPECT_LE(bytes.size(), 1000u + 4u);
    BinaryDecoder decoder(bytes);
    for (int b : bits) ASSERT_EQ(decoder.decodeEven(), b) << testing::seedNote();
}

// Past the end the decoder reads 0s: no bytes at all are a run of 0 bits, however long.
TEST(BinaryCoder, NoBytesDecodeToZeros) {
    BinaryDecoder decoder({});
    BitModel model;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(decoder.decode(model), 0) << i;
}

// Any bytes decode to some bits without reading outside them (the sanitizer build
// watches the reads), the same bits every time.
TEST(BinaryCoder, DecodesAnyBytesAlike) {
    std::mt19937 random = testing::seededGenerator(43);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t n : {1u, 3u, 100u}) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        auto decodeAll = [&] {
            BinaryDecoder decoder(bytes);
            BitModel model;
            std::vector<int> bits;
            for (int i = 0; i < 5000; ++i) bits.push_back(decoder.decode(model));
            return bits;
        };
        EXPECT_EQ(decodeAll(), decodeAll()) << testing::seedNote();
    }
}

}  // namespace
}  // namespace wavebench::lab
