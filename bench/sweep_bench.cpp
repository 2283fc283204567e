// One sweep row against the full cycle it measures, in the same run, and the parts a row
// adds to the cycle: the loss figures (entropy, the threshold's effect, PSNR) and the
// rebuild's quality (SSIM, the limited-source PSNR).
//   wavebench_sweep_bench [--picture=FILE] [Google Benchmark's options]
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_picture.h"
#include "codec/commands.h"
#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "codec/ssim.h"
#include "frontend/sweep/sweep_options.h"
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

// A row of the default sweep of one picture (its settings: thresholds 0..20 at the default
// level counts): what the sweep does for the picture, the decoding aside, over its rows,
// so what the settings of a picture share is made once and counted once.
void BM_SweepRowInGrid(benchmark::State& state) {
    const std::vector<SweepSetting> grid = sweepGrid(SweepOptions{});
    for (auto _ : state) {
        SharedPictureWork shared;
        for (const SweepSetting& setting : grid) {
            const SweepMeasures measures = measureSetting(picture(), setting, shared);
            benchmark::DoNotOptimize(measures.quality.ssim.mean);
        }
    }
    state.counters["rows"] = static_cast<double>(grid.size());
    state.counters["row"] = benchmark::Counter(
        static_cast<double>(grid.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// SSIM's two halves: the source's, made once for a picture, and each rebuild's against it.
void BM_SsimSource(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    runCycle(*bench);
    for (auto _ : state) {
        const SsimSource source(bench->panes[PaneId::Picture1]);
        benchmark::DoNotOptimize(source.means(0, 0));
    }
}

void BM_SsimOfRebuild(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    runCycle(*bench);
    const SsimSource source(bench->panes[PaneId::Picture1]);
    for (auto _ : state) {
        const Ssim ssim = colourSsim(source, bench->panes[PaneId::PictureF]);
        benchmark::DoNotOptimize(ssim.mean);
    }
}

BENCHMARK(BM_FullCycle);
BENCHMARK(BM_SweepRow);
BENCHMARK(BM_SweepRowInGrid);
BENCHMARK(BM_LossFigures);
BENCHMARK(BM_RebuildQuality);
BENCHMARK(BM_SsimSource);
BENCHMARK(BM_SsimOfRebuild);

}  // namespace
}  // namespace wavebench::bench

int main(int argc, char** argv) {
    return wavebench::bench::runPictureBenchmarks(argc, argv, "wavebench_sweep_bench");
}
