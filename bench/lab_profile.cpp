// The codec lab's best configuration coded or decoded a fixed number of times on the
// benchmarks' synthetic picture, for an instruction count that is the same on every run:
//   valgrind --tool=callgrind --toggle-collect='wavebench::lab::encodeLab*'
//       build/bench/wavebench_lab_profile encode N
// (decodeLab* and `decode` for the decoder). The encoder's count includes the setup's two
// calls: take the difference of N = 40 and N = 20, over 20.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "bench_picture.h"
#include "codec/lab/lab_codec.h"

int main(int argc, char** argv) {
    namespace lab = wavebench::lab;
    const bool encode = argc >= 2 && std::strcmp(argv[1], "encode") == 0;
    const bool decode = argc >= 2 && std::strcmp(argv[1], "decode") == 0;
    const int count = argc >= 3 ? std::atoi(argv[2]) : 20;
    if ((!encode && !decode) || count < 1) {
        std::cerr << "usage: wavebench_lab_profile encode|decode [count]\n";
        return 2;
    }
    const wavebench::Picture picture = wavebench::bench::syntheticPicture();
    // The step the rate control finds for 1 bit per pixel, found once with the encoder's
    // own size search, then kept fixed as lab_bench.cpp does.
    lab::LabConfig config =
        lab::parseLabConfig("quant=deadzone,weights=on,wavelet=97,colour=full,coder=context");
    config.rate = {lab::RateTarget::Kind::BitsPerPixel, 1.0};
    config = lab::encodeLab(picture, config).config;
    const std::vector<std::uint8_t> file = lab::encodeLab(picture, config).file;
    std::size_t checksum = 0;
    for (int i = 0; i < count; ++i) {
        checksum += encode ? lab::encodeLab(picture, config).file.size()
                           : lab::decodeLab(file).picture.pixels.size();
    }
    std::cout << checksum << '\n';
    return 0;
}
