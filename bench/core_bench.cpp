// Timings of the core: each command on a shown 128 x 128 picture, the full cycle, the
// multi-level procedures alone at every level count, the memory floor that the full
// cycle is compared with, and the two of them in turn on one workbench.
//
//   wavebench_bench [--picture=FILE] [Google Benchmark options]
//
// Without --picture the benchmarks run on a synthetic picture made in code.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "codec/commands.h"
#include "codec/multilevel.h"
#include "colour/simd_target.h"
#include "memory_floor.h"

namespace wavebench::bench {

namespace {

// A workbench that has run the given commands on the picture, ready for the next one.
std::unique_ptr<Workbench> benchAfter(std::initializer_list<Command> commands) {
    auto bench = std::make_unique<Workbench>();
    showPicture(*bench, picture());
    for (Command command : commands) runCommand(*bench, command);
    return bench;
}

// Each command only overwrites what it paints, so running it again on its own output
// repeats the same work.
void benchCommand(benchmark::State& state, Command command, std::initializer_list<Command> before) {
    auto bench = benchAfter(before);
    for (auto _ : state) {
        runCommand(*bench, command);
        benchmark::ClobberMemory();
    }
}

void BM_Split(benchmark::State& state) {
    benchCommand(state, Command::Split, {});
}
void BM_YCbCr(benchmark::State& state) {
    benchCommand(state, Command::YCbCr, {Command::Split});
}
void BM_Transform(benchmark::State& state) {
    benchCommand(state, Command::Transform, {Command::Split, Command::YCbCr});
}
void BM_Restore(benchmark::State& state) {
    benchCommand(state, Command::Restore, {Command::Split, Command::YCbCr, Command::Transform});
}
void BM_Clear(benchmark::State& state) {
    benchCommand(state, Command::Clear,
                 {Command::Split, Command::YCbCr, Command::Transform, Command::Restore});
}

// load split ycbcr transform restore, the picture already decoded.
void fullCycle(Workbench& bench) {
    showPicture(bench, picture());
    runCommand(bench, Command::Split);
    runCommand(bench, Command::YCbCr);
    runCommand(bench, Command::Transform);
    runCommand(bench, Command::Restore);
    benchmark::ClobberMemory();
}

void BM_FullCycle(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    for (auto _ : state) fullCycle(*bench);
}

// The Y channel of the picture as samples, the input the transform hands ToManyWave.
std::unique_ptr<Plane> ySamples() {
    auto bench = benchAfter({Command::Split, Command::YCbCr});
    auto samples = std::make_unique<Plane>();
    const Pane& y = bench->panes[PaneId::PictureY];
    for (int row = 0; row < y.height(); ++row) {
        for (int column = 0; column < y.width(); ++column) {
            samples->set(column, row, static_cast<float>(y.point(column, row) / 65793.0));
        }
    }
    return samples;
}

constexpr std::int16_t kSide = Pane::kSide;
constexpr std::int16_t kThreshold = 5;

void BM_ToManyWave(benchmark::State& state) {
    const auto countw = static_cast<std::int16_t>(state.range(0));
    const auto samples = ySamples();
    auto coefficients = std::make_unique<Plane>();
    for (auto _ : state) {
        ToManyWave(*samples, *coefficients, kSide, kSide, kThreshold, countw);
        benchmark::ClobberMemory();
    }
}

void BM_UnManyWave(benchmark::State& state) {
    const auto countw = static_cast<std::int16_t>(state.range(0));
    const auto samples = ySamples();
    auto coefficients = std::make_unique<Plane>();
    ToManyWave(*samples, *coefficients, kSide, kSide, kThreshold, countw);
    auto rebuilt = std::make_unique<Plane>();
    for (auto _ : state) {
        UnManyWave(*coefficients, *rebuilt, kSide, kSide, countw);
        benchmark::ClobberMemory();
    }
}

// The full cycle's least memory traffic on a workbench's own buffers, each read or written
// once per stage: the least time any implementation of the cycle over them can take.
void BM_MemoryFloor(benchmark::State& state) {
    auto bench = std::make_unique<Workbench>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes += memoryFloorCycle(*bench, picture());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// BM_FullCycle and BM_MemoryFloor in turn, one of each per iteration on the same
// workbench, each timed by itself: a busy spell of the machine falls on both alike, where
// the two benchmarks alone run seconds apart and drift apart from run to run. The cycle
// starts from its own picture, so the floor's words in between change none of its bits.
// The time is the pair's; the counters give the cycle's and the floor's mean time, their
// ratio and the floor's bytes a second.
void BM_CycleAgainstFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto bench = std::make_unique<Workbench>();
    Clock::duration cycleTime{};
    Clock::duration floorTime{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        fullCycle(*bench);
        const Clock::time_point between = Clock::now();
        bytes += memoryFloorCycle(*bench, picture());
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        cycleTime += between - start;
        floorTime += end - between;
    }
    const double cycle = std::chrono::duration<double>(cycleTime).count();
    const double floor = std::chrono::duration<double>(floorTime).count();
    if (floor <= 0) return;
    state.counters["cycle"] = benchmark::Counter(cycle, benchmark::Counter::kAvgIterations);
    state.counters["floor"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = cycle / floor;
    state.counters["floor_bytes_per_second"] = static_cast<double>(bytes) / floor;
}

BENCHMARK(BM_Split);
BENCHMARK(BM_YCbCr);
BENCHMARK(BM_Transform);
BENCHMARK(BM_Restore);
BENCHMARK(BM_Clear);
BENCHMARK(BM_FullCycle);
BENCHMARK(BM_ToManyWave)->DenseRange(1, 7);
BENCHMARK(BM_UnManyWave)->DenseRange(1, 7);
BENCHMARK(BM_MemoryFloor);
BENCHMARK(BM_CycleAgainstFloor);

}  // namespace

}  // namespace wavebench::bench

int main(int argc, char** argv) {
    // Our own option is taken out before Google Benchmark reads the rest.
    auto [picturePath, rest] = wavebench::bench::takePictureOption(argc, argv);
    int restCount = static_cast<int>(rest.size());

    // The image plugins are found through the application object; no display is needed.
    QCoreApplication app(argc, argv);
    if (!wavebench::bench::setBenchPicture(picturePath, "wavebench_bench")) return 1;
    // WAVEBENCH_SIMD=SSE4 (or another target's name) leaves the kernels no better target,
    // to time the machines that lack the best one.
    if (const char* limit = std::getenv("WAVEBENCH_SIMD"); limit != nullptr && *limit != '\0') {
        if (!wavebench::limitSimdTarget(limit)) {
            std::cerr << "wavebench_bench: no SIMD target " << limit << " in this build\n";
            return 1;
        }
    }
    benchmark::AddCustomContext("simd", std::string(wavebench::simdTarget()));

    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
