#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace wavebench::lab {

// An adaptive estimate of one binary event's probability: P(bit = 0) in 1/65536, held
// within [kLow, 65536 - kLow] so no bit can cost more than 11 bits. It starts at 1/2 and
// moves towards each bit seen by 1/(n + 2) of the distance for the n-th bit (the running
// frequency, as a count would give) until n reaches kSlowest, then by 1/(kSlowest + 2)
// for good: quick to learn, then steady but still following a drifting source. (The
// share is taken as floor(2^16 / (n + 2)) / 2^16, the move rounded down.)
class BitModel {
  public:
    static constexpr std::uint32_t kOne = 65536;
    static constexpr std::uint32_t kLow = 32;
    static constexpr std::uint32_t kSlowest = 30;

    std::uint32_t zeroProbability() const { return p0_; }
    void update(int bit) {
        const std::uint32_t share = kShares[seen_];
        if (bit == 0) {
            p0_ += ((kOne - kLow - p0_) * share) >> 16;
        } else {
            p0_ -= ((p0_ - kLow) * share) >> 16;
        }
        seen_ += seen_ < kSlowest ? 1 : 0;
    }

  private:
    // 2^16 / (n + 2), so each update multiplies and shifts instead of dividing.
    static constexpr auto kShares = [] {
        std::array<std::uint32_t, kSlowest + 1> shares{};
        for (std::uint32_t n = 0; n <= kSlowest; ++n) shares[n] = kOne / (n + 2);
        return shares;
    }();

    std::uint32_t p0_ = 32768;
    std::uint32_t seen_ = 0;
};

// A binary range coder: the interval [low, low + range) is narrowed by each bit in
// proportion to its model's probability; a byte leaves whenever the range falls below
// 2^24, with a carry into the bytes already out when the low end passes 2^32 (they are
// held back while they end in 0xFF runs). The code length is within 4 bytes of the sum of
// -log2 of the probabilities used, plus the rounding of the range to a multiple of
// range >> 16 (at most 2^-8 relative, under 0.006 bits a bit).
class BinaryEncoder {
  public:
    void encode(int bit, BitModel& model) {
        encodeWith(bit, model.zeroProbability());
        model.update(bit);
    }
    // A bit at probability 1/2 with no model.
    void encodeEven(int bit) { encodeWith(bit, BitModel::kOne / 2); }
    // Ends the code and hands the bytes out; the encoder is done.
    std::vector<std::uint8_t> finish();

  private:
    static constexpr std::uint32_t kTop = 1u << 24;

    void encodeWith(int bit, std::uint32_t p0) {
        const std::uint32_t bound = (range_ >> 16) * p0;
        if (bit == 0) {
            range_ = bound;
        } else {
            low_ += bound;
            range_ -= bound;
        }
        while (range_ < kTop) {
            range_ <<= 8;
            shiftLow();
        }
    }
    void shiftLow();

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t pending_ = 1;  // the cache byte and the 0xFF bytes behind it
    bool first_ = true;          // the first byte out is always 0 and is left out
    std::vector<std::uint8_t> out_;
};

// Reads what BinaryEncoder wrote, given the same models in the same order. Past the end
// of the bytes it reads 0s (the encoder leaves trailing 0 bytes out), so any bytes decode
// to some bits and nothing is read outside them.
class BinaryDecoder {
  public:
    explicit BinaryDecoder(std::span<const std::uint8_t> bytes);
    int decode(BitModel& model) {
        const int bit = decodeWith(model.zeroProbability());
        model.update(bit);
        return bit;
    }
    int decodeEven() { return decodeWith(BitModel::kOne / 2); }

  private:
    static constexpr std::uint32_t kTop = 1u << 24;

    int decodeWith(std::uint32_t p0) {
        const std::uint32_t bound = (range_ >> 16) * p0;
        const int bit = code_ < bound ? 0 : 1;
        if (bit == 0) {
            range_ = bound;
        } else {
            code_ -= bound;
            range_ -= bound;
        }
        while (range_ < kTop) {
            range_ <<= 8;
            code_ = (code_ << 8) | nextByte();
        }
        return bit;
    }
    std::uint8_t nextByte() { return next_ < bytes_.size() ? bytes_[next_++] : std::uint8_t{0}; }

    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
    std::uint32_t code_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
};

}  // namespace wavebench::lab
