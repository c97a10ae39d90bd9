/*
 * The Butterworth kind over CIIRKind: the constructor gives its name and the level key
 * "Затухание", and the setter and getter forward to CIIRKind's stored level.
 */
#include "kinds/butterworth_filter.h"

#include "kinds/kind_names.h"

CButterworthFilter::CButterworthFilter()
    : CIIRKind(filters::kinds::KindName(filters::kinds::KN_BUTTERWORTH), "Затухание") {}

bool CButterworthFilter::SetParamsAndSynthesize(float rate, float newCutoff, int newOrder,
                                                float attenuation) {
    return StoreAndSynthesize(rate, newCutoff, newOrder, attenuation);
}

float CButterworthFilter::GetAttenuation() const { return GetLevel(); }
