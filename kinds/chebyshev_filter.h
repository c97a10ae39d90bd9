// Chebyshev (type I) low-pass filter kind (type id 1): cut-off, order and pass-band ripple.
// Its INI section is its name, "Фильтр Чебышева", with the keys "Частота дискретизации",
// "Частота среза", "Порядок", "Колебание".
#pragma once

#include "dsp/iir/chebyshev_cascade.h"
#include "kinds/iir_kind.h"
#include "platform/export.h"

class FILTERS_EXPORT CChebyshevFilter : public CIIRKind<CChebyshevCascade> {
public:
    CChebyshevFilter();  // cut-off 50 Hz, order 2, ripple 10 dB, no rate, not synthesized

    // rate: Hz, above 0 and finite; cutoff: Hz, 0 .. rate / 2; order: 0 or more, within the
    // cascade's cap; ripple: dB, above 0 and finite. Stores them (previousSampleRate untouched)
    // and synthesizes. False leaves the previous parameters and design.
    bool SetParamsAndSynthesize(float rate, float cutoff, int order, float ripple);

    float GetRipple() const;  // dB
};
