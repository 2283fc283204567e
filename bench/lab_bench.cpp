// The codec lab's encode and decode beside the full cycle and OpenJPEG at the same size,
// one after another in one run, on one core.
//   wavebench_lab_bench [--picture=FILE] [Google Benchmark's options]
// The lab runs its best configuration at a fixed step (what one encode costs) and with
// its rate control at 1 bit per pixel (the search codes the picture about 16 times).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_picture.h"
#include "codec/commands.h"
#include "codec/lab/lab_codec.h"
#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench::bench {
namespace {

constexpr const char* kBest = "quant=deadzone,weights=on,wavelet=97,colour=full,coder=context";

// load split ycbcr transform restore, the picture already decoded, as the core's
// benchmark times it.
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

// The best configuration at the step its rate control finds for 1 bit per pixel.
lab::LabConfig bestAtOneBit() {
    lab::LabConfig config = lab::parseLabConfig(kBest);
    config.rate = {lab::RateTarget::Kind::BitsPerPixel, 1.0};
    return lab::encodeLab(picture(), config).config;
}

void BM_LabEncode(benchmark::State& state) {
    const lab::LabConfig config = bestAtOneBit();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const lab::LabEncoded encoded = lab::encodeLab(picture(), config);
        bytes = encoded.file.size();
        benchmark::DoNotOptimize(encoded.file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_LabEncodeAtRate(benchmark::State& state) {
    lab::LabConfig config = lab::parseLabConfig(kBest);
    config.rate = {lab::RateTarget::Kind::BitsPerPixel, 1.0};
    for (auto _ : state) benchmark::DoNotOptimize(lab::encodeLab(picture(), config).file.data());
}

void BM_LabDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> file = lab::encodeLab(picture(), bestAtOneBit()).file;
    for (auto _ : state) benchmark::DoNotOptimize(lab::decodeLab(file).picture.pixels.data());
}

// OpenJPEG coding and decoding in memory at 1 bit per colour pixel (ratio 24).
void BM_Jpeg2000CodeAndDecode(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CodedPicture coded = codeAndDecode(OtherCodec::Jpeg2000, picture(), 24);
        bytes = coded.file.size();
        benchmark::DoNotOptimize(coded.decoded.pixels.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// OpenJPEG's encode and decode apart, at the same ratio, beside BM_LabEncode and
// BM_LabDecode (the RGB bytes made once, outside the timing).
void BM_Jpeg2000Encode(benchmark::State& state) {
    const std::vector<std::uint8_t> rgb = adapters::rgbBytes(picture());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            adapters::jpeg2000Code(rgb, picture().width, picture().height, 24).data());
    }
}

void BM_Jpeg2000Decode(benchmark::State& state) {
    const std::vector<std::uint8_t> file =
        codeAndDecode(OtherCodec::Jpeg2000, picture(), 24).file;
    for (auto _ : state) benchmark::DoNotOptimize(adapters::jpeg2000Decode(file).pixels.data());
}

void BM_LabEncodeAndDecode(benchmark::State& state) {
    const lab::LabConfig config = bestAtOneBit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            lab::decodeLab(lab::encodeLab(picture(), config).file).picture.pixels.data());
    }
}

BENCHMARK(BM_FullCycle);
BENCHMARK(BM_LabEncode);
BENCHMARK(BM_LabDecode);
BENCHMARK(BM_LabEncodeAndDecode);
BENCHMARK(BM_LabEncodeAtRate);
BENCHMARK(BM_Jpeg2000Encode);
BENCHMARK(BM_Jpeg2000Decode);
BENCHMARK(BM_Jpeg2000CodeAndDecode);

}  // namespace
}  // namespace wavebench::bench

int main(int argc, char** argv) {
    return wavebench::bench::runPictureBenchmarks(argc, argv, "wavebench_lab_bench");
}
