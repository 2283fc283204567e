// Real files against the cycle, per picture: our coefficient file coded and decoded, and
// JPEG, JPEG 2000 and WebP coded and decoded in memory, beside the full cycle itself; and
// the zoom window's search for JPEG at our file's size.
//   wavebench_codecs_bench [--picture=FILE] [Google Benchmark's options]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "codec/commands.h"
#include "codec/rounded_planes.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/real_files/coefficient_file.h"
#include "other_codecs/other_codecs.h"

namespace wavebench::bench {
namespace {

std::unique_ptr<Workbench> cycled() {
    auto bench = std::make_unique<Workbench>();
    showPicture(*bench, picture());
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(*bench, command);
    }
    return bench;
}

// As the core's benchmark times it: one workbench, the picture already decoded.
void BM_FullCycle(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    for (auto _ : state) {
        showPicture(*bench, picture());
        for (Command command :
             {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
            runCommand(*bench, command);
        }
        benchmark::ClobberMemory();
    }
}

// encode's work after the cycle: round the planes and code them with zstd.
void BM_CoefficientFileEncode(benchmark::State& state) {
    const auto bench = cycled();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = codeCoefficientFile(roundedPlanes(*bench));
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// decode's work before writing: read the file and restore the rounded planes.
void BM_CoefficientFileDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> file = codeCoefficientFile(roundedPlanes(*cycled()));
    auto bench = std::make_unique<Workbench>();
    for (auto _ : state) {
        decodeCoefficientFile(*bench, file);
        benchmark::ClobberMemory();
    }
}

void BM_OtherCodec(benchmark::State& state, OtherCodec codec, int setting) {
    Picture corner = picture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CodedPicture coded = codeAndDecode(codec, corner, setting);
        bytes = coded.file.size();
        benchmark::DoNotOptimize(coded.decoded.pixels.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The zoom window's JPEG beside ours, its whole work on each refresh in that mode: our file
// coded and read back, then JPEG tried from quality 100 down to the first that fits.
void BM_JpegBeside(benchmark::State& state) {
    const auto bench = cycled();
    int quality = 0;
    for (auto _ : state) {
        const JpegBeside beside = jpegBesideCycle(*bench);
        quality = beside.quality;
        benchmark::DoNotOptimize(beside.jpeg.bytes);
    }
    state.counters["quality"] = quality;
}

BENCHMARK(BM_FullCycle);
BENCHMARK(BM_CoefficientFileEncode);
BENCHMARK(BM_CoefficientFileDecode);
BENCHMARK(BM_JpegBeside);
BENCHMARK_CAPTURE(BM_OtherCodec, jpeg_q50, OtherCodec::Jpeg, 50);
BENCHMARK_CAPTURE(BM_OtherCodec, jpeg2000_ratio24, OtherCodec::Jpeg2000, 24);
BENCHMARK_CAPTURE(BM_OtherCodec, webp_q50, OtherCodec::Webp, 50);

}  // namespace
}  // namespace wavebench::bench

int main(int argc, char** argv) {
    return wavebench::bench::runPictureBenchmarks(argc, argv, "wavebench_codecs_bench");
}
