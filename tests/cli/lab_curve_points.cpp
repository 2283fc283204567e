// Prints the codec lab's rate-distortion curve beside our cycle's for a picture, by the
// layer (frontend/lesson/lab_curve.h) in the native build: what the page's lab section must
// show for the same picture. One line a point, the lab's first, each number to 17
// significant digits (exact for a double):
//   lab|cycle SETTING BITS_PER_PIXEL PSNR
//
//   lab_curve_points PICTURE

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "codec/commands.h"
#include "frontend/lesson/lab_curve.h"
#include "pictures/picture_loader.h"

namespace {

void print(const char* name, const auto& settings, const std::vector<wavebench::RatePoint>& curve) {
    for (std::size_t i = 0; i < curve.size(); ++i) {
        std::printf("%s %.17g %.17g %.17g\n", name, static_cast<double>(settings[i]),
                    curve[i].bitsPerPixel, curve[i].psnr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lab_curve_points PICTURE\n");
        return 2;
    }
    // The image plugins are found through the application object, as in the twin.
    QCoreApplication app(argc, argv);
    try {
        auto bench = std::make_unique<wavebench::Workbench>();
        wavebench::showPicture(*bench, wavebench::loadPictureFile(argv[1]));
        print("lab", wavebench::kLabCurveRates, wavebench::labCurve(*bench));
        print("cycle", wavebench::kCycleCurveThresholds, wavebench::cycleCurve(*bench));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lab_curve_points: %s\n", error.what());
        return 1;
    }
    return 0;
}
