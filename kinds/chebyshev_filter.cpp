/*
 * The Chebyshev kind over CIIRKind: the constructor gives its name and the level key "Колебание",
 * and ripple is CIIRKind's stored level.
 */
#include "kinds/chebyshev_filter.h"

#include "kinds/kind_names.h"

CChebyshevFilter::CChebyshevFilter()
    : CIIRKind(filters::kinds::KindName(filters::kinds::KN_CHEBYSHEV), "Колебание") {}

bool CChebyshevFilter::SetParamsAndSynthesize(float rate, float newCutoff, int newOrder,
                                              float ripple) {
    return StoreAndSynthesize(rate, newCutoff, newOrder, ripple);
}

float CChebyshevFilter::GetRipple() const { return GetLevel(); }
