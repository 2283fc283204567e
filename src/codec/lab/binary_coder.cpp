#include "codec/lab/binary_coder.h"

#include <array>

namespace wavebench::lab {

namespace {
constexpr std::uint32_t kTop = 1u << 24;
constexpr std::uint32_t kOne = 65536;
}  // namespace

// 2^16 / (n + 2), so each update multiplies and shifts instead of dividing.
constexpr auto kShares = [] {
    std::array<std::uint32_t, BitModel::kSlowest + 1> shares{};
    for (std::uint32_t n = 0; n <= BitModel::kSlowest; ++n) shares[n] = kOne / (n + 2);
    return shares;
}();

void BitModel::update(int bit) {
    const std::uint32_t share = kShares[seen_];
    if (bit == 0) {
        p0_ += ((kOne - kLow - p0_) * share) >> 16;
    } else {
        p0_ -= ((p0_ - kLow) * share) >> 16;
    }
    if (seen_ < kSlowest) ++seen_;
}

void BinaryEncoder::encodeWith(int bit, std::uint32_t p0) {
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

void BinaryEncoder::encode(int bit, BitModel& model) {
    encodeWith(bit, model.zeroProbability());
    model.update(bit);
}

void BinaryEncoder::encodeEven(int bit) {
    encodeWith(bit, kOne / 2);
}

void BinaryEncoder::shiftLow() {
    if (low_ < 0xFF000000u || low_ >= 0x100000000u) {
        const auto carry = static_cast<std::uint8_t>(low_ >> 32);
        std::uint8_t byte = cache_;
        do {
            if (!first_) out_.push_back(static_cast<std::uint8_t>(byte + carry));
            first_ = false;
            byte = 0xFF;
        } while (--pending_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++pending_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

std::vector<std::uint8_t> BinaryEncoder::finish() {
    for (int i = 0; i < 5; ++i) shiftLow();
    // Trailing zero bytes need not be stored: the decoder reads 0 past the end.
    while (!out_.empty() && out_.back() == 0) out_.pop_back();
    return std::move(out_);
}

BinaryDecoder::BinaryDecoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | nextByte();
}

std::uint8_t BinaryDecoder::nextByte() {
    return next_ < bytes_.size() ? bytes_[next_++] : std::uint8_t{0};
}

int BinaryDecoder::decodeWith(std::uint32_t p0) {
    const std::uint32_t bound = (range_ >> 16) * p0;
    int bit;
    if (code_ < bound) {
        range_ = bound;
        bit = 0;
    } else {
        code_ -= bound;
        range_ -= bound;
        bit = 1;
    }
    while (range_ < kTop) {
        range_ <<= 8;
        code_ = (code_ << 8) | nextByte();
    }
    return bit;
}

int BinaryDecoder::decode(BitModel& model) {
    const int bit = decodeWith(model.zeroProbability());
    model.update(bit);
    return bit;
}

int BinaryDecoder::decodeEven() {
    return decodeWith(kOne / 2);
}

}  // namespace wavebench::lab
