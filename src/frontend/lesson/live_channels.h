#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "codec/commands.h"
#include "codec/workbench_state.h"

namespace wavebench {

// Live mode's starting point: the channel panes (Cr, Y, Cb) the last YCbCr press made,
// kept aside so every rebuild starts from the analysed source. A restore paints rebuilt
// channels over the panes; a second transform of those would start from a picture that
// already lost the first threshold's detail, and a new threshold would seem to do nothing.
//
// The workbench itself holds them for most of a lesson: in the channel panes until a
// restore, then as the transform's input the restore puts aside (CycleState::keptInput).
// So they are only followed there, and copied only when a command is about to lose the
// last of them (a restore without a transform of them, or one after a transform of other
// channels). Every command on the workbench therefore goes through run().
//
// This is live mode's one rule: the window and the page each keep one beside their
// workbench, so a threshold moved in either rebuilds the same panes.
class LiveChannels {
  public:
    // Runs the command on the workbench: a YCbCr press makes the channels kept, a clearing
    // forgets them, and a restore that would paint over the last of them copies them first.
    void run(Workbench& bench, Command command);
    // A new picture in the source pane: the kept channels are of another one.
    void pictureLoaded();

    bool ready() const { return place_ != Place::None; }

    // Transform and restore with the workbench's settings texts, from the kept channels put
    // back as if the YCbCr press had just run (the command sequence YCbCr-result,
    // transform, restore). Returns false, changing nothing, when there is nothing kept.
    bool rebuild(Workbench& bench);

  private:
    enum class Place { None, ChannelPanes, TransformInput, Copy };
    std::span<const ColourWord> words(const Workbench& bench, Channel channel) const;
    void copy(const Workbench& bench);
    void forgetCopy();

    Place place_ = Place::None;
    std::array<std::vector<ColourWord>, 3> copy_;  // Cr, Y, Cb, row-major, while Place::Copy
    int width_ = 0;
    int height_ = 0;
    std::uint64_t serial_ = 0;
};

// Whether a field's text reads as a whole number yet: blanks, an optional sign, digits with
// at most one full stop, blanks; at least one digit. "", "-", "4a" or "2,5" wait: live
// mode rebuilds only once every field reads as what the student means.
bool readsAsNumber(std::string_view text);

}  // namespace wavebench
