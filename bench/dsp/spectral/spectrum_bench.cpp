// Time of one amplitude spectrum by signal length: powers of two go straight to the transform,
// other lengths are first stretched to the next power of two (resampling and low-pass). Peers
// (with FFTW): a single-precision FFTW real transform planned with FFTW_MEASURE plus the
// amplitudes, and the same in double precision, which also takes lengths that are no power of
// two directly, without stretching. Each runs at every vector width the processor has.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

#include "bench/support/ratio.h"
#include "dsp/spectral/fft.h"
#include "dsp/spectral/interpolation.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "platform/vector_width.h"

#if FILTERS_BENCH_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

using filters::simd::Width;

std::vector<float> TwoTones(int count) {
    std::vector<float> signal(count);
    for (int j = 0; j < count; ++j) {
        signal[j] = static_cast<float>(std::sin(0.314 * j) + 0.5 * std::sin(0.754 * j));
    }
    return signal;
}

// Caps the kernels at the width of the benchmark's second argument for its duration.
class WidthScope {
public:
    explicit WidthScope(benchmark::State& state) : m_width(static_cast<Width>(state.range(1))) {
        filters::simd::SetCap(m_width);
    }
    ~WidthScope() { filters::simd::SetCap(filters::simd::Widest()); }
    const char* Name() const { return filters::simd::Name(m_width); }

private:
    Width m_width;
};

void EachWidth(benchmark::internal::Benchmark* b, std::initializer_list<long> counts) {
    for (long count : counts) {
        for (Width w : filters::simd::Supported()) b->Args({count, static_cast<long>(w)});
    }
}

// One spectrum call on a fresh copy of the signal (a stretched signal replaces the input).
struct OurSpectrum {
    explicit OurSpectrum(int count) : original(TwoTones(count)) {}
    void operator()() {
        signal = original;
        float rate = 1000.0f;
        const bool done = analyzer.GetSignalSpectrum(signal, rate, spectrum);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(spectrum.data());
    }
    std::vector<float> original;
    std::vector<float> signal;
    std::vector<float> spectrum;
    CSpectrumAnalyzer analyzer;
};

void BM_SignalSpectrum(benchmark::State& state) {
    const WidthScope width(state);
    OurSpectrum ours(static_cast<int>(state.range(0)));
    for (auto _ : state) ours();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(width.Name());
}

// Sub-steps of a stretched spectrum: the resampling alone, and the transform of a power of two.
void BM_Stretch(benchmark::State& state) {
    const WidthScope width(state);
    const int count = static_cast<int>(state.range(0));
    Interpolation resampler;
    resampler.SetFunctionTaps(TwoTones(count), 0.001f, 0.0f);
    const int m = Interpolation::GetMaxPowOfTwo(count);
    std::vector<float> out;
    for (auto _ : state) {
        resampler.GetInterpolatedFunction(0.0f, 0.001f * static_cast<float>(count - 1), m, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(width.Name());
}

void BM_BlockSpectrum(benchmark::State& state) {
    const WidthScope width(state);
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> source = TwoTones(count);
    std::vector<float> work(source.size()), amplitudes(source.size());
    for (auto _ : state) {
        filters::fft::BlockSpectrum(filters::fft::kAmplitudesOnly, source.data(), count,
                                    work.data(), amplitudes.data(), 0.0f, 0.0f, 0.0f);
        benchmark::DoNotOptimize(amplitudes.data());
    }
    state.SetLabel(width.Name());
}

#if FILTERS_BENCH_HAVE_FFTW
// |X[k]| * 2/n for k = 1 .. n/2-1 and the mean term, as our spectrum gives them.
template <class Complex>
void Amplitudes(const Complex* bins, int count, std::vector<float>& spectrum) {
    const double scale = 2.0 / count;
    spectrum[0] = static_cast<float>(bins[0][0] * scale);
    for (int k = 1; k < count / 2; ++k) {
        spectrum[k] = static_cast<float>(std::sqrt(bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]) * scale);
    }
}

void BM_SpectrumVsFftwFloat(benchmark::State& state) {
    const WidthScope width(state);
    const int count = static_cast<int>(state.range(0));
    OurSpectrum ours(count);
    float* in = fftwf_alloc_real(count);
    fftwf_complex* out = fftwf_alloc_complex(count / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(count, in, out, FFTW_MEASURE);
    std::copy(ours.original.begin(), ours.original.end(), in);
    std::vector<float> spectrum(count / 2);
    filters::bench::OursAgainstPeer(state, ours, [&] {
        fftwf_execute(plan);
        Amplitudes(out, count, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }, std::string(width.Name()) + " vs fftwf r2c+abs (measure)");
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}

void BM_SpectrumVsFftwDouble(benchmark::State& state) {
    const WidthScope width(state);
    const int count = static_cast<int>(state.range(0));
    OurSpectrum ours(count);
    double* in = fftw_alloc_real(count);
    fftw_complex* out = fftw_alloc_complex(count / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(count, in, out, FFTW_MEASURE);
    std::vector<float> spectrum(count / 2);
    filters::bench::OursAgainstPeer(state, ours, [&] {
        // The float signal widened, as a double-precision host would take it.
        std::copy(ours.original.begin(), ours.original.end(), in);
        fftw_execute(plan);
        Amplitudes(out, count, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }, std::string(width.Name()) + " vs fftw double r2c+abs (measure)");
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}
#endif

}  // namespace

BENCHMARK(BM_SignalSpectrum)
    ->Apply([](auto* b) { EachWidth(b, {65536, 1048576, 1000000}); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch)->Apply([](auto* b) { EachWidth(b, {1000000}); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockSpectrum)
    ->Apply([](auto* b) { EachWidth(b, {1048576}); })
    ->Unit(benchmark::kMillisecond);
#if FILTERS_BENCH_HAVE_FFTW
BENCHMARK(BM_SpectrumVsFftwFloat)
    ->Apply([](auto* b) { EachWidth(b, {1048576}); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectrumVsFftwDouble)
    ->Apply([](auto* b) { EachWidth(b, {1048576, 1000000}); })
    ->Unit(benchmark::kMillisecond);
#endif
