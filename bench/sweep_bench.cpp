// One sweep row against the full cycle it measures, in the same run, and the parts a row
// adds to the cycle: the loss figures (entropy, the threshold's effect, PSNR) and the
// rebuild's quality (SSIM, the limited-source PSNR).
//   wavebench_sweep_bench [--picture=FILE] [Google Benchmark's options]
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_picture.h"
#include "codec/commands.h"
#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "codec/ssim.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench::bench {
namespace {

void runCycle(Workbench& bench) {
    showPicture(bench, picture());
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(bench, command);
    }
}

// As the core's benchmark times it: one workbench, the picture already decoded.
void BM_FullCycle(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    for (auto _ : state) {
        runCycle(*bench);
        benchmark::ClobberMemory();
    }
}

// What the sweep does for each picture and setting, the picture already decoded.
void BM_SweepRow(benchmark::State& state) {
    // The described defaults: thresholds 10, 5, 10 and level counts 4, 5, 4.
    SweepSetting setting;
    setting.thresholds = {10, 5, 10};
    setting.counts = {4, 5, 4};
    for (auto _ : state) {
        const SweepMeasures measures = measureSetting(picture(), setting);
        benchmark::DoNotOptimize(measures.quality.ssim.mean);
    }
}

void BM_LossFigures(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    runCycle(*bench);
    for (auto _ : state) {
        const LossFigures figures = lossFigures(*bench);
        benchmark::DoNotOptimize(figures.psnr.overall);
    }
}

void BM_RebuildQuality(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    runCycle(*bench);
    for (auto _ : state) {
        const RebuildQuality quality = rebuildQuality(*bench);
        benchmark::DoNotOptimize(quality.ssim.mean);
    }
}

BENCHMARK(BM_FullCycle);
BENCHMARK(BM_SweepRow);
BENCHMARK(BM_LossFigures);
BENCHMARK(BM_RebuildQuality);

}  // namespace
}  // namespace wavebench::bench

int main(int argc, char** argv) {
    return wavebench::bench::runPictureBenchmarks(argc, argv, "wavebench_sweep_bench");
}
