/*
 * Supplies the radix-2 stage and amplitude kernels as a scalar baseline and, on x86 builds, AVX2
 * and AVX-512 variants compiled through target attributes, and hands out the one ForCurrentWidth
 * picks; other builds always get the baseline. The vector stages cover four, then two butterflies
 * at a time and leave the remainder to ScalarRun from the first uncovered offset, so any run
 * length works. The twiddle array is indexed from 0 for the run, while data offsets start at
 * first.
 */
#include "dsp/spectral/fft_stage.h"

#include <cmath>

#include "platform/vector_width.h"

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's AVX-512 conversions start from a deliberately undefined register and then warn that it
// may be used uninitialised when inlined here; every lane is written.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

namespace filters::fft::detail {
namespace {

// Butterflies m = 0 .. count-1 of one block, one at a time.
[[gnu::always_inline]] inline void ScalarRun(float* lower, float* upper, const double* w,
                                             int from, int count) {
    // m indexes both the data, relative to lower, and the twiddles; lower and upper values are
    // read into locals before either is written, and the product stays in double until the final
    // rounding.
    for (int m = from; m < count; ++m) {
        const double wr = w[2 * m];
        const double wi = w[2 * m + 1];
        const double ur = upper[2 * m];
        const double ui = upper[2 * m + 1];
        const double tr = wr * ur - wi * ui;
        const double ti = wr * ui + wi * ur;
        const double lr = lower[2 * m];
        const double li = lower[2 * m + 1];
        upper[2 * m] = static_cast<float>(lr - tr);
        upper[2 * m + 1] = static_cast<float>(li - ti);
        lower[2 * m] = static_cast<float>(lr + tr);
        lower[2 * m + 1] = static_cast<float>(li + ti);
    }
}

// Lane by lane square roots and conversions are exact operations: any width gives these bits.
[[gnu::always_inline]] inline void AmplitudeLoop(const float* __restrict packed,
                                                 float* __restrict amplitudes, int first,
                                                 int last) {
    // Adds to the existing amplitude instead of storing it, so the caller clears the array first;
    // __restrict promises the two arrays do not overlap, which the caller must check.
    for (int k = first; k < last; ++k) {
        const double re = packed[2 * k];
        const double im = packed[2 * k + 1];
        amplitudes[k] = static_cast<float>(amplitudes[k] + std::sqrt(re * re + im * im));
    }
}

void AmplitudesBaseline(const float* packed, float* amplitudes, int first, int last) {
    AmplitudeLoop(packed, amplitudes, first, last);
}

// Blocks step by 2*span; with length 8, span 2, first 0 and run 2, 0 pairs with 2 and 1 with 3,
// then 4 with 6 and 5 with 7.
void StageBaseline(float* data, int length, int span, int first, int run, const double* w) {
    for (int block = 0; block < length; block += 2 * span) {
        float* lower = data + 2 * (block + first);
        ScalarRun(lower, lower + 2 * span, w, 0, run);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Two butterflies in one 4-double vector of (re, im, re, im): with w = (wr, wi) per value,
// t = wr * u -+ wi * swap(u) lane by lane, which is wr*ur - wi*ui and wr*ui + wi*ur as above.
[[gnu::target("avx2"), gnu::always_inline]] inline void Pair(float* lower, float* upper,
                                                             const double* w) {
    const __m256d twiddle = _mm256_loadu_pd(w);
    const __m256d u = _mm256_cvtps_pd(_mm_loadu_ps(upper));
    // movedup repeats each wr and permute 0xF each wi across its pair; permute 0x5 swaps re and im
    // of each upper value, and addsub subtracts in the re lanes and adds in the im lanes, giving
    // wr*ur - wi*ui and wr*ui + wi*ur.
    const __m256d a = _mm256_mul_pd(_mm256_movedup_pd(twiddle), u);
    const __m256d b = _mm256_mul_pd(_mm256_permute_pd(twiddle, 0xF), _mm256_permute_pd(u, 0x5));
    const __m256d t = _mm256_addsub_pd(a, b);
    const __m256d l = _mm256_cvtps_pd(_mm_loadu_ps(lower));
    _mm_storeu_ps(upper, _mm256_cvtpd_ps(_mm256_sub_pd(l, t)));
    _mm_storeu_ps(lower, _mm256_cvtpd_ps(_mm256_add_pd(l, t)));
}

[[gnu::target("avx2")]] void StageAvx2(float* data, int length, int span, int first, int run,
                                       const double* w) {
    // run rounded down to even: run 5 gives Pairs at offsets 0 and 2 and leaves offset 4 to
    // ScalarRun.
    const int paired = run & ~1;
    for (int block = 0; block < length; block += 2 * span) {
        float* lower = data + 2 * (block + first);
        float* upper = lower + 2 * span;
        for (int m = 0; m < paired; m += 2) Pair(lower + 2 * m, upper + 2 * m, w + 2 * m);
        ScalarRun(lower, upper, w, paired, run);
    }
}

// Four butterflies in one 8-double vector; the subtraction lanes are selected by mask.
[[gnu::target("avx512f"), gnu::always_inline]] inline void Quad(float* lower, float* upper,
                                                                const double* w) {
    const __m512d twiddle = _mm512_loadu_pd(w);
    const __m512d u = _mm512_cvtps_pd(_mm256_loadu_ps(upper));
    const __m512d a = _mm512_mul_pd(_mm512_movedup_pd(twiddle), u);
    const __m512d b = _mm512_mul_pd(_mm512_permute_pd(twiddle, 0xFF), _mm512_permute_pd(u, 0x55));
    // Mask 0x55 selects lanes 0, 2, 4 and 6, the real parts, to take a - b; the imaginary lanes
    // keep a + b, as addsub does for AVX2.
    const __m512d t = _mm512_mask_sub_pd(_mm512_add_pd(a, b), 0x55, a, b);
    const __m512d l = _mm512_cvtps_pd(_mm256_loadu_ps(lower));
    _mm256_storeu_ps(upper, _mm512_cvtpd_ps(_mm512_sub_pd(l, t)));
    _mm256_storeu_ps(lower, _mm512_cvtpd_ps(_mm512_add_pd(l, t)));
}

[[gnu::target("avx512f")]] void StageAvx512(float* data, int length, int span, int first, int run,
                                            const double* w) {
    // quads and paired differ by 0 or 2, so at most one Pair follows the quads: run 7 gives a Quad
    // at 0, a Pair at 4 and offset 6 scalar.
    const int quads = run & ~3;
    const int paired = run & ~1;
    for (int block = 0; block < length; block += 2 * span) {
        float* lower = data + 2 * (block + first);
        float* upper = lower + 2 * span;
        for (int m = 0; m < quads; m += 4) Quad(lower + 2 * m, upper + 2 * m, w + 2 * m);
        if (quads < paired) Pair(lower + 2 * quads, upper + 2 * quads, w + 2 * quads);
        ScalarRun(lower, upper, w, paired, run);
    }
}

[[gnu::target("avx2")]] void AmplitudesAvx2(const float* packed, float* amplitudes, int first,
                                            int last) {
    AmplitudeLoop(packed, amplitudes, first, last);
}

[[gnu::target("avx512f")]] void AmplitudesAvx512(const float* packed, float* amplitudes, int first,
                                                 int last) {
    AmplitudeLoop(packed, amplitudes, first, last);
}
#endif

}  // namespace

AmplitudeKernel SelectAmplitudeKernel() {
#if defined(__x86_64__) || defined(__i386__)
    return filters::simd::ForCurrentWidth(AmplitudesBaseline, AmplitudesAvx2, AmplitudesAvx512);
#else
    return AmplitudesBaseline;
#endif
}

// Chosen anew at each call; Butterflies in the transform takes it once and uses it for every
// stage.
StageKernel SelectStageKernel() {
#if defined(__x86_64__) || defined(__i386__)
    return filters::simd::ForCurrentWidth(StageBaseline, StageAvx2, StageAvx512);
#else
    return StageBaseline;
#endif
}

}  // namespace filters::fft::detail
