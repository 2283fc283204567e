/*
 * Turns a workbench and the optional shown picture into one string of bytes, and such bytes back
 * into both. The writing side appends fixed-width fields and length-prefixed texts to a buffer it
 * owns; the reading side moves a cursor over a borrowed view and throws StateError as soon as a
 * check fails. The fields carry no tags, so pickledState and restoreState have to name them in the
 * same order and widths. Restoring fills fresh objects and moves them into the caller's only once
 * the whole input has been accepted.
 */
#include "python/pickled_state.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace wavebench::python {

namespace {

// The first bytes of every state, then its layout's number: a change of layout gets a new
// number, so an old pickle is refused by name instead of read wrongly.
constexpr std::string_view kMagic = "wavebench workbench state";
// The lists and sizes that drive the loops below are part of the layout too: reordering
// kSettingsFields or kAllPanes, or changing Plane::kSide, changes the bytes as much as a new field
// does.
constexpr std::uint32_t kLayout = 1;

class Writer {
  public:
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        // Shifting works on the value, not on its memory, so the machine's byte order plays no
        // part: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(value >> shift));
    }
    void u64(std::uint64_t value) {
        u32(static_cast<std::uint32_t>(value));
        u32(static_cast<std::uint32_t>(value >> 32));
    }
    void i16(std::int16_t value) {
        // Made unsigned first so the shift below works on plain bits: -2 becomes 0xFFFE and goes
        // out as FE FF.
        const auto bits = static_cast<std::uint16_t>(value);
        u8(static_cast<std::uint8_t>(bits));
        u8(static_cast<std::uint8_t>(bits >> 8));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void text(std::string_view text) {
        u32(static_cast<std::uint32_t>(text.size()));
        bytes_.append(text);
    }
    // Writes no count. The reader must know it from elsewhere: a count or extents written before,
    // or a fixed size.
    void words(std::span<const ColourWord> words) {
        for (ColourWord word : words) i32(word);
    }
    // Moves the buffer out, so this is the last call on a Writer.
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

class Reader {
  public:
    // Keeps only a view; the bytes must outlive the Reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t u8() {
        need(1);
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint32_t u32() {
        std::uint32_t value = 0;
        // Each byte is widened before the shift; as a plain int, a byte of 0x80 or more shifted by
        // 24 would run into the sign bit.
        for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{u8()} << shift;
        return value;
    }
    std::uint64_t u64() {
        // Read in a statement of its own because the operands of | have no fixed order of
        // evaluation, and both reads move the cursor. i16 does the same.
        const std::uint64_t low = u32();
        return low | (std::uint64_t{u32()} << 32);
    }
    std::int16_t i16() {
        const std::uint16_t low = u8();
        return static_cast<std::int16_t>(low | (std::uint16_t{u8()} << 8));
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    bool flag() {
        const std::uint8_t value = u8();
        if (value > 1) throw StateError("a flag is neither 0 nor 1");
        return value == 1;
    }
    std::string text() {
        const std::uint32_t size = u32();
        // Needed before substr, which would quietly return a shorter text at the end of the bytes,
        // while the cursor would still move by the full size.
        need(size);
        std::string text(bytes_.substr(at_, size));
        at_ += size;
        return text;
    }
    // A count of 4-byte items, checked against what is left before anything is allocated.
    std::size_t count(std::uint64_t items) {
        // Divides what is left instead of multiplying the count, which could overflow. With 10
        // bytes left, 2 items pass and 3 are refused.
        if (items > (bytes_.size() - at_) / 4) throw StateError("the state is cut short");
        return static_cast<std::size_t>(items);
    }
    void expect(std::string_view literal) {
        need(literal.size());
        if (bytes_.substr(at_, literal.size()) != literal) {
            throw StateError("not a pickled wavebench workbench");
        }
        at_ += literal.size();
    }
    void end() const {
        if (at_ != bytes_.size()) throw StateError("the state has bytes after its end");
    }

  private:
    void need(std::size_t size) const {
        // The cursor never passes the end, as each move follows this check, so the subtraction
        // cannot wrap; at_ + size could.
        if (size > bytes_.size() - at_) throw StateError("the state is cut short");
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Relies on Rebuilt having the highest value in the enum: an origin numbered above it would be
// written but refused here.
ChannelOrigin originOf(std::uint8_t value) {
    if (value > static_cast<std::uint8_t>(ChannelOrigin::Rebuilt)) {
        throw StateError("an unknown origin of the channel panes");
    }
    return static_cast<ChannelOrigin>(value);
}

}  // namespace

std::string pickledState(const Workbench& bench, const std::optional<Picture>& picture) {
    Writer out;
    for (char c : kMagic) out.u8(static_cast<std::uint8_t>(c));
    out.u32(kLayout);

    out.u32(static_cast<std::uint32_t>(bench.panes.width()));
    out.u32(static_cast<std::uint32_t>(bench.panes.height()));
    // Restored row by row, so words() must run through the rows from the top without gaps.
    for (PaneId id : kAllPanes) out.words(bench.panes[id].words());
    for (const FieldRef& ref : kSettingsFields) out.text(fieldText(bench.settings, ref));
    for (const Plane& plane : bench.waves) {
        for (int i = 0; i < Plane::kSide * Plane::kSide; ++i) {
            // The bit pattern is kept, so negative zero and NaN payloads survive too.
            out.u32(std::bit_cast<std::uint32_t>(plane.data()[i]));
        }
    }

    const CycleState& cycle = bench.cycle;
    out.u8(cycle.picture.has_value());
    // Without a picture zeros fill the places of its extents, so the fields after them stay where
    // the reader expects them.
    out.i32(cycle.picture ? cycle.picture->width : 0);
    out.i32(cycle.picture ? cycle.picture->height : 0);
    out.u64(cycle.pictureSerial);
    out.u64(cycle.loads);
    out.u64(cycle.rgbSerial);
    out.u64(cycle.channelSerial);
    out.u8(static_cast<std::uint8_t>(cycle.channels));
    out.u8(cycle.lastTransform.has_value());
    // A default record stands in when there was no transform, for the same reason; the flag before
    // it tells the reader to drop it.
    const TransformRecord record = cycle.lastTransform.value_or(TransformRecord{});
    for (const ChannelUse& use : record.channels) {
        out.i16(use.threshold);
        out.i16(use.levelCount);
    }
    out.u8(static_cast<std::uint8_t>(record.input));
    out.i16(record.w);
    out.i16(record.h);
    out.u64(record.picture);
    out.u8(cycle.restoredSinceTransform);
    out.u8(cycle.inputInPanes);
    for (const std::vector<ColourWord>& kept : cycle.keptInput) {
        out.u32(static_cast<std::uint32_t>(kept.size()));
        out.words(kept);
    }

    out.u8(picture.has_value());
    if (picture) {
        out.i32(picture->width);
        out.i32(picture->height);
        // No count goes out: the reader takes width times height, so the pixels must number
        // exactly that.
        out.words(picture->pixels);
    }
    return out.take();
}

void restoreState(std::string_view bytes, Workbench& bench, std::optional<Picture>& picture) {
    Reader in(bytes);
    in.expect(kMagic);
    if (const std::uint32_t layout = in.u32(); layout != kLayout) {
        throw StateError("a workbench state of layout " + std::to_string(layout) +
                         ", this module reads layout " + std::to_string(kLayout));
    }

    // Read into a fresh workbench, so refused bytes leave the one restored into as it was.
    auto read = std::make_unique<Workbench>();
    const std::uint32_t width = in.u32();
    const std::uint32_t height = in.u32();
    // Every workbench Python makes has panes of the window's size.
    if (width != Pane::kSide || height != Pane::kSide) {
        throw StateError("panes of " + std::to_string(width) + " x " + std::to_string(height) +
                         ", not " + std::to_string(Pane::kSide) + " x " +
                         std::to_string(Pane::kSide));
    }
    // The extents read above are only compared; the loops run over the fresh workbench's own pane
    // sizes.
    for (PaneId id : kAllPanes) {
        Pane& pane = read->panes[id];
        for (int y = 0; y < pane.height(); ++y) {
            for (ColourWord& word : pane.row(y)) word = in.i32();
        }
    }
    for (const FieldRef& ref : kSettingsFields) fieldText(read->settings, ref) = in.text();
    for (Plane& plane : read->waves) {
        for (int y = 0; y < Plane::kSide; ++y) {
            float* row = plane.row(y);
            for (int x = 0; x < Plane::kSide; ++x) row[x] = std::bit_cast<float>(in.u32());
        }
    }

    CycleState& cycle = read->cycle;
    const bool hasPicture = in.flag();
    const int pictureWidth = in.i32();
    const int pictureHeight = in.i32();
    if (hasPicture) cycle.picture = PictureExtent{pictureWidth, pictureHeight};
    cycle.pictureSerial = in.u64();
    cycle.loads = in.u64();
    cycle.rgbSerial = in.u64();
    cycle.channelSerial = in.u64();
    cycle.channels = originOf(in.u8());
    const bool hasTransform = in.flag();
    TransformRecord record;
    for (ChannelUse& use : record.channels) {
        use.threshold = in.i16();
        use.levelCount = in.i16();
    }
    record.input = originOf(in.u8());
    record.w = in.i16();
    record.h = in.i16();
    record.picture = in.u64();
    if (hasTransform) cycle.lastTransform = record;
    cycle.restoredSinceTransform = in.flag();
    cycle.inputInPanes = in.flag();
    for (std::vector<ColourWord>& kept : cycle.keptInput) {
        kept.resize(in.count(in.u32()));
        for (ColourWord& word : kept) word = in.i32();
    }

    std::optional<Picture> readPicture;
    if (in.flag()) {
        Picture shown;
        shown.width = in.i32();
        shown.height = in.i32();
        // Must come before the casts below: -1 by -1 would wrap to a product of 1 and pass as one
        // pixel. Two non-negative 32-bit extents cannot overflow 64 bits.
        if (shown.width < 0 || shown.height < 0) throw StateError("a picture of negative size");
        shown.pixels.resize(in.count(static_cast<std::uint64_t>(shown.width) *
                                     static_cast<std::uint64_t>(shown.height)));
        for (ColourWord& word : shown.pixels) word = in.i32();
        readPicture = std::move(shown);
    }
    // Has to stay ahead of the two moves, so that surplus bytes are refused while the caller's
    // workbench and picture are still untouched.
    in.end();

    bench = std::move(*read);
    picture = std::move(readPicture);
}

}  // namespace wavebench::python
