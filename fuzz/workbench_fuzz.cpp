// Random sequences of commands and field texts on one workbench. The first byte picks the
// panes: the window's 128 x 128, or (odd byte) any size up to the 152 x 152 of a plane,
// which every pixel loop must handle as it takes its bounds from Picture1. The rest is
// read as steps: load a small picture made from the bytes, split, ycbcr, transform, restore,
// clear, or set a field's text. After every step the promises of the commands are
// checked on the whole state.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "codec/commands.h"
#include "codec/workbench_state.h"
#include "fuzz_check.h"
#include "plane_bits.h"

namespace {

using wavebench::Channel;
using wavebench::ColourWord;
using wavebench::PaneId;
using wavebench::Workbench;

// Hands out the fuzz input byte by byte. Reading past the end is allowed and gives 0, so each step
// decodes from an input of any length, and the same bytes replay the same sequence. The class only
// borrows the buffer, which must outlive it.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
    bool empty() const { return left_ == 0; }
    std::uint8_t next() {
        if (left_ == 0) return 0;
        --left_;
        return *data_++;
    }
    // The first byte taken becomes the highest: 01 02 03 04 gives 0x01020304. If the input ends
    // after 01 02, the missing bytes read as zero and the result is 0x01020000.
    std::uint32_t next32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | next();
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// A picture of up to 144 x 144 pixels, so some are cut at the pane's edge. Its words
// are a tile of colours from the bytes, a gradient, or pseudo-random words: opaque
// colours as the loader gives them, or any 32-bit word at all.
wavebench::Picture pictureFrom(Bytes& bytes) {
    wavebench::Picture picture;
    // Either side may be 0, which gives a picture without pixels; the count is then 0 and the
    // loops below do nothing.
    picture.width = bytes.next() % 145;
    picture.height = bytes.next() % 145;
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    picture.pixels.resize(count);
    const int mode = bytes.next() % 4;
    if (mode == 0) {
        // The tile holds 1 to 16 colours, so it fits the array and the modulo below never divides
        // by zero.
        const std::size_t tile = 1 + bytes.next() % 16;
        ColourWord colours[16];
        for (std::size_t i = 0; i < tile; ++i) colours[i] = bytes.next32() & 0xFFFFFF;
        for (std::size_t i = 0; i < count; ++i) picture.pixels[i] = colours[i % tile];
    } else if (mode == 1) {
        const int step = bytes.next();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // The product is taken before the mask, so the level wraps at 256: x + y = 100
                // with step 3 gives 300, kept as 44, and its counterpart 255 - level is 211.
                const int level = (x + y) * step & 0xFF;
                picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                    wavebench::colourWord(level, 255 - level, (x * step) & 0xFF);
            }
        }
    } else {
        // The xorshift steps below would stay at zero forever from a zero state; setting the
        // lowest bit rules that out.
        std::uint32_t state = bytes.next32() | 1;
        // Mode 2 keeps the low 24 bits, as in the loader's words. Mode 3 keeps all 32, so the
        // commands also meet words that the loader never gives.
        const std::uint32_t mask = mode == 2 ? 0xFFFFFFu : 0xFFFFFFFFu;
        for (ColourWord& word : picture.pixels) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            word = static_cast<ColourWord>(state & mask);
        }
    }
    return picture;
}

bool inWorking(std::int32_t level) {
    return level >= wavebench::kWorkingLow && level <= wavebench::kWorkingHigh;
}

const wavebench::Pane& pane(const Workbench& bench, PaneId id) {
    return bench.panes[id];
}

bool samePlanes(const Workbench& a, const Workbench& b) {
    for (Channel channel : wavebench::kChannels) {
        if (!wavebench::test::sameBits(a.wave(channel), b.wave(channel))) return false;
    }
    return true;
}

bool sameSettings(const Workbench& a, const Workbench& b) {
    // Compares the texts as typed and not the numbers they stand for, so "7" and "07" count as
    // different.
    for (const wavebench::FieldRef& ref : wavebench::kSettingsFields) {
        if (wavebench::fieldText(a.settings, ref) != wavebench::fieldText(b.settings, ref)) {
            return false;
        }
    }
    return true;
}

// The skipped pane is not looked at, so the caller learns nothing about it, whether it changed or
// not.
bool samePanesExcept(const Workbench& a, const Workbench& b, PaneId skipped) {
    for (PaneId id : wavebench::kAllPanes) {
        if (id != skipped && !(pane(a, id) == pane(b, id))) return false;
    }
    return true;
}

// Every pixel of the three component panes holds a level 16..234 in its own byte.
bool holdsSplit(const Workbench& bench) {
    const auto& red = pane(bench, PaneId::PictureR).words();
    const auto& green = pane(bench, PaneId::PictureG).words();
    const auto& blue = pane(bench, PaneId::PictureB).words();
    // The remainder shows that the lower bytes are empty, and the range of the quotient rules out
    // anything above the byte. A green word of 25600 passes with level 100; 91136 also divides
    // evenly, but gives 356 and fails. The index runs over the red pane, so all three panes must
    // hold equally many words. Panes without pixels pass.
    for (std::size_t i = 0; i < red.size(); ++i) {
        if (!inWorking(red[i]) || green[i] % 256 != 0 || !inWorking(green[i] / 256) ||
            blue[i] % 65536 != 0 || !inWorking(blue[i] / 65536)) {
            return false;
        }
    }
    return true;
}

void checkGreyPanes(const Workbench& bench, std::int32_t low, std::int32_t high) {
    for (Channel channel : wavebench::kChannels) {
        for (const ColourWord word : pane(bench, wavebench::componentPane(channel)).words()) {
            // Tested before the division, which rounds: a word just above a multiple of the unit
            // would otherwise pass as the level below it.
            FUZZ_CHECK(word % wavebench::kGreyUnit == 0, "a channel pane holds grey words");
            const std::int32_t level = word / wavebench::kGreyUnit;
            FUZZ_CHECK(level >= low && level <= high, "a channel level within its range");
        }
    }
}

// Reads the field texts back instead of trusting a stored number, so it holds only after a command
// that writes corrected counts into the fields.
void checkCounts(const Workbench& bench) {
    for (Channel channel : wavebench::kChannels) {
        const double value = wavebench::NumericValue(bench.settings[channel].levelCount);
        FUZZ_CHECK(value >= wavebench::kFewestLevels && value <= wavebench::kMostLevels,
                   "a corrected count text is in range");
    }
}

void checkRestored(const Workbench& bench) {
    checkGreyPanes(bench, wavebench::kWorkingLow, wavebench::kWorkingHigh);
    const auto& red = pane(bench, PaneId::PictureR).words();
    const auto& green = pane(bench, PaneId::PictureG).words();
    const auto& blue = pane(bench, PaneId::PictureB).words();
    const auto& composite = pane(bench, PaneId::PictureF).words();
    // Must come before the sum: once each level is known to sit in its own byte, adding cannot
    // carry from one colour into the next. Levels of 100 give 100 + 25600 + 6553600 = 6579300.
    FUZZ_CHECK(holdsSplit(bench), "the rebuilt R, G, B levels lie in 16..234");
    for (std::size_t i = 0; i < composite.size(); ++i) {
        FUZZ_CHECK(composite[i] == red[i] + green[i] + blue[i], "the composite joins R, G, B");
    }
}

void setField(Workbench& bench, Bytes& bytes) {
    const wavebench::FieldRef ref = wavebench::kSettingsFields[bytes.next() % 6];
    std::size_t length = bytes.next() % 24;
    // A length byte of 47 gives 23; a following byte of 2 then makes it 23 + 32 = 55. The longest
    // text is 23 + 255 * 16 = 4103 characters.
    if (length == 23) length = 23 + bytes.next() * 16;  // now and then a long text
    std::string text;
    // Without the test for remaining input, next() would pad the text with zero characters up to
    // the chosen length.
    for (std::size_t i = 0; i < length && !bytes.empty(); ++i) {
        text += static_cast<char>(bytes.next());
    }
    wavebench::fieldText(bench.settings, ref) = text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    auto bench = std::make_unique<Workbench>();
    if (bytes.next() % 2 == 1) {
        // The added 1 makes the full plane side reachable, and 0 as well, so panes without pixels
        // are tried too.
        const int width = bytes.next() % (wavebench::Plane::kSide + 1);
        const int height = bytes.next() % (wavebench::Plane::kSide + 1);
        bench->panes = wavebench::Panes(width, height);
    }
    // Each step takes at least its command byte, so the loop ends with the input or after 64
    // steps, whichever comes first.
    for (int steps = 0; steps < 64 && !bytes.empty(); ++steps) {
        // A full copy taken before the command; the cases below compare against it to show what a
        // command must leave alone.
        const auto before = std::make_unique<Workbench>(*bench);
        switch (bytes.next() % 7) {
            case 0: {
                const wavebench::Picture picture = pictureFrom(bytes);
                wavebench::showPicture(*bench, picture);
                FUZZ_CHECK(samePanesExcept(*bench, *before, PaneId::Picture1) &&
                               samePlanes(*bench, *before) && sameSettings(*bench, *before),
                           "a load changes only the source pane");
                break;
            }
            case 1: {
                wavebench::runCommand(*bench, wavebench::Command::Split);
                FUZZ_CHECK(holdsSplit(*bench), "the split paints levels 16..234 in their bytes");
                break;
            }
            case 2: {
                // Noted before the command runs, because the steps come in random order and the
                // panes may hold no split at all. The grey range is demanded only when the command
                // started from valid levels.
                const bool fromSplit = holdsSplit(*bench);
                wavebench::runCommand(*bench, wavebench::Command::YCbCr);
                if (fromSplit) checkGreyPanes(*bench, 16, 240);
                break;
            }
            case 3: {
                wavebench::runCommand(*bench, wavebench::Command::Transform);
                checkCounts(*bench);
                break;
            }
            case 4: {
                wavebench::runCommand(*bench, wavebench::Command::Restore);
                checkCounts(*bench);
                checkRestored(*bench);
                FUZZ_CHECK(samePlanes(*bench, *before), "the restore only reads the planes");
                // The second restore runs on a copy, so the sequence goes on from a bench restored
                // once. The first run has already corrected the counts, so both runs work from the
                // same planes.
                auto again = std::make_unique<Workbench>(*bench);
                wavebench::runCommand(*again, wavebench::Command::Restore);
                FUZZ_CHECK(again->panes == bench->panes,
                           "a second restore paints exactly what the first did");
                break;
            }
            case 5: {
                wavebench::runCommand(*bench, wavebench::Command::Clear);
                FUZZ_CHECK(samePlanes(*bench, *before), "the planes survive a clear");
                FUZZ_CHECK(sameSettings(*bench, *before), "the settings survive a clear");
                for (PaneId id : wavebench::kAllPanes) {
                    for (const ColourWord word : pane(*bench, id).words()) {
                        FUZZ_CHECK(word == wavebench::kBackgroundWord, "a cleared pane is empty");
                    }
                }
                break;
            }
            // Only the value 6 arrives here, so one command byte in about seven edits a field.
            default:
                setField(*bench, bytes);
                break;
        }
    }
    return 0;
}
