// One band of a symmetric FIR filter as a host hands it over.
#pragma once

struct FIR_BAND {
    double lowerEdge;  // Hz
    double upperEdge;  // Hz
    double desired;    // wanted magnitude in the band
    double weight;     // weight of the band's error (Remez and least squares)
};
