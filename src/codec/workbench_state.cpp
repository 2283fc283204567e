#include "codec/workbench_state.h"

namespace wavebench {

PaneId componentPane(Channel channel) {
    switch (channel) {
        case Channel::Cr: return PaneId::PictureCr;
        case Channel::Y: return PaneId::PictureY;
        case Channel::Cb: return PaneId::PictureCb;
    }
    return PaneId::PictureY;
}

PaneId coefficientPane(Channel channel) {
    switch (channel) {
        case Channel::Cr: return PaneId::PictureWCr;
        case Channel::Y: return PaneId::PictureWY;
        case Channel::Cb: return PaneId::PictureWCb;
    }
    return PaneId::PictureWY;
}

}  // namespace wavebench
