// Radix-2 fast Fourier transforms on float buffers, and the block routine that turns one block of
// real samples into an amplitude spectrum and can band-limit it.
//
// Twiddle factors come from half-angle square-root recurrences (no sine or cosine calls); all
// intermediate arithmetic is in double, the data stay float. The transforms work in place and
// allocate nothing. Reentrant over distinct buffers.
#pragma once

#include <cstdint>

namespace filters::fft {

// Complex FFT of n points stored interleaved (re, im) in data[0 .. 2n-1], in place, unscaled:
// X[k] = sum over j of x[j] * exp(+2*pi*i*j*k/n) for direction +1, exp(-2*pi*i*j*k/n) for -1.
// n must be a power of two of at least 2; otherwise (or for null data) data are left untouched.
void ComplexTransform(float* data, int n, std::int16_t direction);

// Real FFT of the 2n real samples in data[0 .. 2n-1] (n complex points), in place.
// Forward (+1): the packed spectrum (2/P) * sum of x[j] * exp(+2*pi*i*j*k/P), P = 2n:
// data[0] = bin 0 (twice the mean), data[1] = bin n (Nyquist), data[2k], data[2k+1] = re, im of
// bin k for k = 1 .. n-1. Inverse (-1): takes that packed spectrum back to the samples, so the
// pair forward then inverse returns the input. Same refusals as ComplexTransform.
void RealTransform(float* data, int n, std::int16_t direction);

// Block modes: 0 amplitudes only; 2 and 4 also band-limit the block in work and transform it
// back (4 keeps the zero-frequency term, 2 zeroes it too when the low edge is above 0).
constexpr std::int16_t kAmplitudesOnly = 0;
constexpr std::int16_t kBandLimitAll = 2;
constexpr std::int16_t kBandLimitKeepMean = 4;

// One block of count real samples: copies source[0 .. count-1] into work, transforms it and sets
// amplitudes[0] = twice the mean (signed), amplitudes[k] = |bin k| for k = 1 .. count/2 (the
// Nyquist slot count/2 holds |bin count/2|), amplitudes[count/2+1 .. count-1] = 0.
// Modes 2 and 4 then zero the packed positions below 2*lowHz*interval*count (from position 0 for
// mode 2, from 1 for mode 4) and from 2*highHz*interval*count on (when that lies inside the
// block), and leave the inverse transform of the rest in work. interval: seconds per sample.
// Another mode only zeroes amplitudes[0 .. count-1].
// Returns count/2. count must be a power of two of at least 4, source and amplitudes hold count
// floats, work count floats; otherwise (or for a null pointer) returns 0 and writes nothing.
int BlockSpectrum(std::int16_t mode, const float* source, int count, float* work, float* amplitudes,
                  float lowHz, float highHz, float interval);

// Front of BlockSpectrum: selector 1 or 2 runs it and returns its result; any other selector
// returns 0 and writes nothing.
int RunBlockSpectrum(std::int16_t mode, const float* source, int count, float* work,
                     float* amplitudes, float lowHz, float highHz, float interval, int selector);

}  // namespace filters::fft
