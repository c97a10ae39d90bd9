#include "dsp/symmetric_fir_filter.h"

CSymmetricFIRFilter::~CSymmetricFIRFilter() = default;

bool CSymmetricFIRFilter::LoadTaps(const double* h, int taps) {
    if (h == nullptr || !SetTapCount(taps)) return false;
    for (int i = 0; i < taps; ++i) SetCoefficient(i, h[i]);
    return true;
}
