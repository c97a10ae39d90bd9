// A whole SaveSettings of a configured filter: into a settings file that already holds the same
// configuration (a host saving again), into a fresh file, and over a file one value differs from. The file and its
// directory are synced on every write, so the figures depend on the disk under the temporary
// directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "manager/filter_factory.h"

namespace {

class ScratchDirectory {
public:
    ScratchDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/filters-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~ScratchDirectory() {
        if (m_path.empty()) return;
        ::unlink(File().c_str());
        ::rmdir(m_path.c_str());
    }
    bool Ok() const { return !m_path.empty(); }
    std::string File() const { return m_path + "/settings.ini"; }

private:
    std::string m_path;
};

IFilter* ConfiguredFilter() {
    IFilter* filter = CFilterFactory::NewFilter();
    filter->SetFIRFilter(1000.0f, 61, 0, 0, 0, 2, {{0, 100, 1, 1}, {150, 500, 0, 1}});
    filter->SetIIRFilter(1000.0f, 100.0f, 6, 3.0f, 0);
    return filter;
}

// range(0): 0 saves over the previous save, 1 into a file removed before each save, 2 over the
// previous save with one value changed in between (the Butterworth cut-off, 100 or 101 Hz).
void BM_SaveSettings(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    const bool changed = state.range(0) == 2;
    bool odd = false;
    ScratchDirectory dir;
    if (!dir.Ok()) state.SkipWithError("no scratch directory");
    IFilter* filter = ConfiguredFilter();
    const std::string path = dir.File();
    if (!filter->SaveSettings(path)) state.SkipWithError("save refused");
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            ::unlink(path.c_str());
            state.ResumeTiming();
        }
        if (changed) {
            state.PauseTiming();
            odd = !odd;
            filter->SetIIRFilter(1000.0f, odd ? 101.0f : 100.0f, 6, 3.0f, 0);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(filter->SaveSettings(path));
    }
    CFilterFactory::DestroyFilter(filter);
}
BENCHMARK(BM_SaveSettings)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
