// Checks shared by the tests of the filter kinds and the filter set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kinds/filter_kind.h"
#include "platform/settings_store.h"

namespace filters::testing {

// Normalised frequency (cycles per sample) of point i of a kind's 1000-point curves.
inline float CurvePointFrequency(int i) {
    return static_cast<float>(static_cast<double>(i) / 999.0 * 0.5);
}

struct Curves {
    std::vector<float> magnitude, phase;
};

// The kind's curves, after checking that both have 1000 points spanning 0 .. rate / 2.
inline Curves CurvesOf(const CFilterKind& kind, float rate) {
    Curves curves;
    float from = -1, to = -1, phaseFrom = -1, phaseTo = -1;
    EXPECT_TRUE(kind.GetMagnitudeCurve(curves.magnitude, from, to));
    EXPECT_TRUE(kind.GetPhaseCurve(curves.phase, phaseFrom, phaseTo));
    EXPECT_EQ(curves.magnitude.size(), 1000u);
    EXPECT_EQ(curves.phase.size(), 1000u);
    EXPECT_EQ(from, 0.0f);
    EXPECT_EQ(phaseFrom, 0.0f);
    EXPECT_EQ(to, rate / 2);
    EXPECT_EQ(phaseTo, rate / 2);
    curves.magnitude.resize(1000);
    curves.phase.resize(1000);
    return curves;
}

// Filters input through the kind in consecutive blocks of the given sizes (repeated as needed)
// and returns the outputs joined; empty if a block is refused or comes back with another length.
inline std::vector<float> FilterInBlocks(CFilterKind& kind, const std::vector<float>& input,
                                         const std::vector<std::size_t>& blocks) {
    std::vector<float> output;
    for (std::size_t at = 0, b = 0; at < input.size(); ++b) {
        const std::size_t size = std::min(blocks[b % blocks.size()], input.size() - at);
        const std::vector<float> in(input.begin() + at, input.begin() + at + size);
        std::vector<float> out;
        if (!kind.FilterBlock(in, out) || out.size() != size) return {};
        output.insert(output.end(), out.begin(), out.end());
        at += size;
    }
    return output;
}

// Save or Load of a kind or a set through a store bound to path (the store is gone on return:
// marker written, file flushed).
template <class Configurable>
bool SaveTo(Configurable& object, const std::string& path) {
    CSettingsStore store;
    return store.SetFileName(path.c_str()) && object.Save(&store);
}

template <class Configurable>
bool LoadFrom(Configurable& object, const std::string& path) {
    CSettingsStore store;
    return store.SetFileName(path.c_str()) && object.Load(&store);
}

}  // namespace filters::testing
