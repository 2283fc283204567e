/*
 * Carries out the byte output of the range encoder and the start of its decoder.
 */
#include "codec/lab/binary_coder.h"

namespace wavebench::lab {

void BinaryEncoder::shiftLow() {
    // A top byte of 0xFF with no carry yet could still become 0 with one, so it is only counted in
    // pending_ until the carry is known.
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
    // Four bytes, not five, because the encoder drops its first.
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | nextByte();
}

}  // namespace wavebench::lab
