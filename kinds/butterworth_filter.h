// Butterworth low-pass filter kind (type id 0): cut-off, order and the attenuation at the cut-off,
// designed by the bilinear transform. Its INI section is its name, "Фильтр Баттерворта", with the
// keys "Частота дискретизации", "Частота среза", "Порядок", "Затухание".
#pragma once

#include "dsp/iir/butterworth_cascade.h"
#include "kinds/iir_kind.h"
#include "platform/export.h"

class FILTERS_EXPORT CButterworthFilter : public CIIRKind<CButterworthCascade> {
public:
    CButterworthFilter();  // cut-off 50 Hz, order 2, attenuation 10 dB, no rate, not synthesized

    // rate: Hz, above 0 and finite; cutoff: Hz, 0 .. rate / 2; order: 0 or more, within the
    // cascade's cap; attenuation: dB at the cut-off, above 0 and finite. Stores them
    // (previousSampleRate untouched) and synthesizes. False leaves the previous parameters and
    // design.
    bool SetParamsAndSynthesize(float rate, float cutoff, int order, float attenuation);

    float GetAttenuation() const;  // dB
};
