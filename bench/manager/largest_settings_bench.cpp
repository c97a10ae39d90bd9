// Loading and saving the largest configuration a filter accepts: the FIR kind with 4096 bands,
// ten-digit edges, some 16,000 keys in one section of about 400 KB, the Butterworth kind current
// (a load designs only that). A load reads every key, a
// save writes every key and replaces the file once (synced, so the save figures depend on the
// disk under the temporary directory).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/support/scratch_directory.h"
#include "kinds/symmetric_fir_kind.h"
#include "manager/filter_factory.h"

namespace {

using filters::bench::ScratchDirectory;

// The most bands a filter takes, each edge with ten significant digits.
IFilter* LargestFilter() {
    IFilter* filter = CFilterFactory::NewFilter();
    const int count = CSymmetricFIRKind::kMaxBands;
    std::vector<FIR_BAND> bands;
    const double step = 48000.0 / 2 / count;
    for (int i = 0; i < count; ++i)
        bands.push_back({i * step + 0.1234567, (i + 1) * step - 0.1234567, i % 2 == 0 ? 1.0 : 0.0, 1.0 + i / 1000.0});
    filter->SetFIRFilter(48000.0f, 101, 0, 0, 0, count, bands);  // designed or not, it is saved whole
    // The Butterworth kind current: a load then designs that, and the figures are the file's.
    filter->SetIIRFilter(48000.0f, 1000.0f, 4, 3.0f, 0);
    return filter;
}

void BM_SaveLargestSettings(benchmark::State& state) {
    ScratchDirectory file;
    IFilter* filter = LargestFilter();
    const bool fresh = state.range(0) == 1;
    if (!file.Ok() || !filter->SaveSettings(file.File())) state.SkipWithError("save refused");
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            ::unlink(file.File().c_str());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(filter->SaveSettings(file.File()));
    }
    CFilterFactory::DestroyFilter(filter);
}
// 0: over the previous save (every key found in place); 1: into a new file (every key added).
BENCHMARK(BM_SaveLargestSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadLargestSettings(benchmark::State& state) {
    ScratchDirectory file;
    IFilter* filter = LargestFilter();
    if (!file.Ok() || !filter->SaveSettings(file.File())) state.SkipWithError("save refused");
    for (auto _ : state) {
        IFilter* loaded = CFilterFactory::NewFilter();
        benchmark::DoNotOptimize(loaded->LoadSettings(file.File()));
        CFilterFactory::DestroyFilter(loaded);
    }
    CFilterFactory::DestroyFilter(filter);
}
BENCHMARK(BM_LoadLargestSettings)->Unit(benchmark::kMillisecond);

}  // namespace
