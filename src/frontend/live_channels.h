#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codec/commands.h"
#include "codec/workbench_state.h"

namespace wavebench {

// Live mode's starting point: the channel panes (Cr, Y, Cb) the last YCbCr press made,
// kept aside so every rebuild starts from the analysed source. A restore paints rebuilt
// channels over the panes; a second transform of those would start from a picture that
// already lost the first threshold's detail, and a new threshold would seem to do nothing.
class LiveChannels {
  public:
    // Called after every command: a YCbCr press keeps its channels, a clearing forgets them.
    void commandRan(const Workbench& bench, Command command);
    // A new picture in the source pane: the kept channels are of another one.
    void pictureLoaded() { kept_.reset(); }

    bool ready() const { return kept_.has_value(); }

    // Transform and restore with the workbench's settings texts, from the kept channels put
    // back as if the YCbCr press had just run (the command sequence YCbCr-result,
    // transform, restore). Returns false, changing nothing, when there is nothing kept.
    bool rebuild(Workbench& bench) const;

  private:
    struct Kept {
        std::array<std::vector<ColourWord>, 3> words;  // Cr, Y, Cb, row-major
        int width = 0;
        int height = 0;
        std::uint64_t serial = 0;
    };
    std::optional<Kept> kept_;
};

// Whether a field's text reads as a whole number yet: blanks, an optional sign, digits with
// at most one full stop, blanks; at least one digit. "", "-", "4a" or "2,5" wait: live
// mode rebuilds only once every field reads as what the student means.
bool readsAsNumber(std::string_view text);

}  // namespace wavebench
