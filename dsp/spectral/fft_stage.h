// One radix-2 stage of the transform over part of a buffer, in the widest vector instructions the
// processor has. Every width forms each butterfly from the same float inputs with the same double
// operations (the products of the twiddle and the upper value, then one subtraction and one
// addition, never fused) and rounds the four outputs to float, so all widths give the same bits.
#pragma once

namespace filters::fft::detail {

// Complex values interleaved (re, im). For every block of 2*span values starting at 0, span,
// ... below length (a multiple of 2*span), butterflies offsets first .. first+run-1 of the block:
// lower = block + m, upper = lower + span, with the twiddle (twiddles[2j], twiddles[2j+1]) for
// offset m = first + j:
//   t = w * upper;  upper = float(lower - t);  lower = float(lower + t)
using StageKernel = void (*)(float* data, int length, int span, int first, int run,
                             const double* twiddles);

// The kernel for the vector width currently allowed (see platform/vector_width.h).
StageKernel SelectStageKernel();

// amplitudes[k] = float(amplitudes[k] + sqrt(re*re + im*im)) in double, re and im the floats
// packed[2k], packed[2k+1], for k = first .. last-1. The two arrays do not overlap.
using AmplitudeKernel = void (*)(const float* packed, float* amplitudes, int first, int last);
AmplitudeKernel SelectAmplitudeKernel();

}  // namespace filters::fft::detail
