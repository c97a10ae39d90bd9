#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dsp/fir/fir_filter.h"

namespace {

// A filter of N unit taps and some clocked samples, so a window's values can be read back.
class TestFilter : public CFIRFilter {
public:
    explicit TestFilter(int taps, double tap = 1.0) {
        SetTapCount(taps);
        for (int i = 0; i < taps; ++i) SetCoefficient(i, tap);
    }
    std::vector<double> Taps() const {
        std::vector<double> taps;
        for (int i = 0; i < GetTapCount(); ++i) taps.push_back(GetCoefficient(i));
        return taps;
    }
};

WND_PARAMS Params(double alpha, double beta) {
    WND_PARAMS params;
    params.Alpha = alpha;
    params.Beta = beta;
    return params;
}

struct WindowCase {
    const char* name;
    WND_TYPE type;
    WND_PARAMS params;
    int taps;
    std::vector<double> values;  // to six places
};

TEST(Windows, ValuesMatchTheTableToSixPlaces) {
    const WindowCase cases[] = {
        {"Hanning", WND_HANNING, {}, 4, {0, 0.5, 1, 0.5}},
        {"Hanning", WND_HANNING, {}, 5, {0.095492, 0.654508, 1, 0.654508, 0.095492}},
        {"Hamming", WND_HAMMING, Params(0.54, 0.46), 4, {0.08, 0.54, 1, 0.54}},
        {"Hamming",
         WND_HAMMING,
         Params(0.54, 0.46),
         5,
         {0.167852, 0.682148, 1, 0.682148, 0.167852}},
        {"Blackman-Harris",
         WND_BLACKMANN_HARRIS,
         {},
         5,
         {0.010937, 0.385813, 1, 0.385813, 0.010937}},
        {"flat top", WND_FLATTOP, {}, 5, {-0.072424, 0.252924, 4.639, 0.252924, -0.072424}},
        {"Kaiser", WND_KAISER, Params(0, 1.0), 4, {0.011480, 0.464862, 1, 0.464862}},
        {"Kaiser", WND_KAISER, Params(0, 1.0), 5, {0.106479, 0.619579, 1, 0.619579, 0.106479}},
        {"Bartlett", WND_BARTLETTE, {}, 5, {0, 0.5, 1, 0.5, 0}},
        {"Bartlett", WND_BARTLETTE, {}, 4, {0, 0.5, 1, 0.5}},
        {"Bartlett", WND_BARTLETTE, {}, 1, {1}},
        {"Parzen", WND_PARSIEN, {}, 5, {0.016, 0.424, 1, 0.424, 0.016}},
        {"Riess", WND_RIESS, {}, 5, {0.36, 0.84, 1, 0.84, 0.36}},
        {"Cauchy", WND_CAUCHY, Params(1.0, 0), 4, {0.5, 0.8, 1, 0.8}},
        {"Riemann", WND_RIEMANN, {}, 5, {0.233872, 0.756827, 1, 0.756827, 0.233872}},
        {"Gauss", WND_GAUSS, Params(1.0, 0), 5, {0.726149, 0.923116, 1, 0.923116, 0.726149}},
        {"Blackman", WND_BLACKMAN, {}, 4, {0, 0.34, 1, 0.34}},
        // Parameters that make the window all ones.
        {"Kaiser beta 0", WND_KAISER, Params(5.0, 0), 6, {1, 1, 1, 1, 1, 1}},
        {"Cauchy alpha 0", WND_CAUCHY, Params(0, 5.0), 6, {1, 1, 1, 1, 1, 1}},
        {"Gauss alpha 0", WND_GAUSS, Params(0, 5.0), 6, {1, 1, 1, 1, 1, 1}},
        {"Hamming 1, 0", WND_HAMMING, Params(1.0, 0), 6, {1, 1, 1, 1, 1, 1}},
    };
    for (const WindowCase& c : cases) {
        TestFilter filter(c.taps);
        ASSERT_TRUE(filter.AddWindow(c.type, c.params)) << c.name;
        const std::vector<double> taps = filter.Taps();
        ASSERT_EQ(taps.size(), c.values.size());
        for (std::size_t i = 0; i < taps.size(); ++i) {
            EXPECT_NEAR(taps[i], c.values[i], 5e-7)
                << c.name << ", N = " << c.taps << ", tap " << i;
        }
    }
}

TEST(Windows, EachMemberMatchesItsAddWindowValue) {
    const WND_PARAMS params = Params(0.3, 0.7);
    const std::vector<std::pair<WND_TYPE, std::function<bool(CFIRFilter&)>>> members = {
        {WND_HAMMING, [](CFIRFilter& f) { return f.AddHammingWnd(0.3, 0.7); }},
        {WND_HANNING, [](CFIRFilter& f) { return f.AddHanningWnd(); }},
        {WND_BLACKMAN, [](CFIRFilter& f) { return f.AddBlackmanWnd(); }},
        {WND_KAISER, [](CFIRFilter& f) { return f.AddKaiserWnd(0.7); }},
        {WND_BLACKMANN_HARRIS, [](CFIRFilter& f) { return f.AddBlackmannHarrisWnd(); }},
        {WND_BARTLETTE, [](CFIRFilter& f) { return f.AddBartletteWnd(); }},
        {WND_PARSIEN, [](CFIRFilter& f) { return f.AddParsienWnd(); }},
        {WND_FLATTOP, [](CFIRFilter& f) { return f.AddFlatTopWnd(); }},
        {WND_RIESS, [](CFIRFilter& f) { return f.AddRiessWnd(); }},
        {WND_CAUCHY, [](CFIRFilter& f) { return f.AddCauchyWnd(0.3); }},
        {WND_RIEMANN, [](CFIRFilter& f) { return f.AddRiemannWnd(); }},
        {WND_GAUSS, [](CFIRFilter& f) { return f.AddGaussWnd(0.3); }},
    };
    for (const auto& [type, member] : members) {
        TestFilter direct(9), selected(9);
        ASSERT_TRUE(member(direct)) << type;
        ASSERT_TRUE(selected.AddWindow(type, params)) << type;
        EXPECT_EQ(direct.Taps(), selected.Taps()) << type;

        TestFilter empty(0);
        EXPECT_FALSE(member(empty)) << type;
        EXPECT_FALSE(empty.AddWindow(type, params)) << type;
    }
}

// The window rules written out term by term, positions produced by stepping: the cosine windows
// at x = n (+ 0.5 for odd N) with each harmonic from its own multiple of 2 pi, the centred windows
// at t starting from -N/2 and adding 1.0 per tap, the 0.5 of odd N added to a copy. Bit for bit,
// so a change of constant, order of operations or position rule shows.
struct FormulaCase {
    const char* name;
    WND_TYPE type;
    WND_PARAMS params;
    bool centred;
    std::function<double(double position, int taps)> value;
};

TEST(Windows, ValuesAreTheRulesBitForBit) {
    const double a = 0.7;
    const FormulaCase cases[] = {
        {"Hamming", WND_HAMMING, Params(0.54, 0.46), false,
         [](double x, int n) { return 0.54 - 0.46 * std::cos(6.283185307179586 * x / n); }},
        {"Hanning", WND_HANNING, {}, false,
         [](double x, int n) { return (1.0 - std::cos(6.283185307179586 * x / n)) * 0.5; }},
        {"Blackman", WND_BLACKMAN, {}, false,
         [](double x, int n) {
             return 0.42 - 0.5 * std::cos(6.283185307179586 * x / n) +
                    0.08 * std::cos(12.566370614359172 * x / n);
         }},
        {"Blackman-Harris", WND_BLACKMANN_HARRIS, {}, false,
         [](double x, int n) {
             return 0.3587 - 0.4883 * std::cos(6.283185307179586 * x / n) +
                    0.1413 * std::cos(12.566370614359172 * x / n) -
                    0.0117 * std::cos(18.84955592153876 * x / n);
         }},
        {"flat top", WND_FLATTOP, {}, false,
         [](double x, int n) {
             return 1.0 - 1.933 * std::cos(6.283185307179586 * x / n) +
                    1.286 * std::cos(12.566370614359172 * x / n) -
                    0.388 * std::cos(18.84955592153876 * x / n) +
                    0.032 * std::cos(25.132741228718345 * x / n);
         }},
        {"Bartlett", WND_BARTLETTE, {}, true,
         [](double t, int n) { return 1.0 - std::abs(t) / (n / 2); }},
        {"Parzen", WND_PARSIEN, {}, true,
         [](double t, int n) {
             const double u = std::abs(t / n);
             if (std::abs(t) <= n / 4.0) {
                 return 1.0 - 24.0 * std::pow(u, 2.0) + 48.0 * std::pow(u, 3.0);
             }
             return 2.0 * std::pow(1.0 - 2.0 * u, 3.0);
         }},
        {"Riess", WND_RIESS, {}, true,
         [](double t, int n) { return 1.0 - std::pow(2.0 * t / n, 2.0); }},
        {"Cauchy", WND_CAUCHY, Params(a, 0), true,
         [=](double t, int n) { return 1.0 / (std::pow(2.0 * a * t / n, 2.0) + 1.0); }},
        {"Riemann", WND_RIEMANN, {}, true,
         [](double t, int n) {
             if (t == 0.0) return 1.0;
             return std::sin(6.283185307179586 * t / n) / (6.283185307179586 * t / n);
         }},
        {"Gauss", WND_GAUSS, Params(a, 0), true,
         [=](double t, int n) { return std::exp(-2.0 * std::pow(a * t / n, 2.0)); }},
    };
    for (const FormulaCase& c : cases) {
        for (int taps : {9, 10, 17, 24}) {
            TestFilter filter(taps);
            ASSERT_TRUE(filter.AddWindow(c.type, c.params)) << c.name;
            const std::vector<double> values = filter.Taps();
            double t = -taps / 2.0;
            for (int n = 0; n < taps; ++n, t += 1.0) {
                double position = n;
                if (c.centred) {
                    position = t;
                    if (taps % 2 != 0) position += 0.5;
                } else if (taps % 2 != 0) {
                    position += 0.5;
                }
                EXPECT_EQ(values[n], c.value(position, taps))
                    << c.name << ", N = " << taps << ", tap " << n;
            }
        }
    }
}

// For even N the first tap sits at t = -N/2, where the Kaiser rule gives I0(0) / I0(beta) =
// 1 / I0(beta): the power series (stop once a squared term is below 1e-8 of the sum
// including it, at most 19 terms after the 1), here summed in long double from closed-form terms.
// Beta 1 ends by the tolerance after 13 terms; beta 3 runs into the bound of 19.
TEST(Windows, KaiserNormalisesByTheTruncatedBesselSeries) {
    for (double beta : {1.0, 3.0}) {
        const long double half = 6.283185307179586 * beta / 2.0;
        long double sum = 1.0L;
        for (int k = 1; k <= 19; ++k) {
            const long double factorial = std::tgamma(static_cast<long double>(k + 1));
            const long double term = std::pow(half, k) / factorial;
            sum += term * term;
            if (sum * 1e-8L - term * term > 0.0L) break;
        }
        TestFilter filter(16);
        ASSERT_TRUE(filter.AddKaiserWnd(beta));
        const double expected = static_cast<double>(1.0L / sum);
        EXPECT_NEAR(filter.Taps()[0], expected, expected * 1e-13) << beta;
        EXPECT_EQ(filter.Taps()[8], 1.0) << beta;  // t = 0: I0(beta) / I0(beta)
    }
}

TEST(Windows, OddLengthsAreSymmetricAboutTheMiddleTap) {
    for (int type = WND_HAMMING; type <= WND_GAUSS; ++type) {
        TestFilter filter(11);
        ASSERT_TRUE(filter.AddWindow(static_cast<WND_TYPE>(type), Params(0.54, 0.46)));
        const std::vector<double> taps = filter.Taps();
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(taps[i], taps[10 - i], 1e-12) << type << ", tap " << i;
    }
}

TEST(Windows, MultiplyTheCoefficientsAndLeaveTheDelayLine) {
    // Two Hanning windows are the square of one; the clocking state carries on as it was.
    TestFilter once(4), twice(4);
    for (TestFilter* f : {&once, &twice}) {
        f->Clock(2.0f);
        f->Clock(3.0f);
    }
    ASSERT_TRUE(once.AddHanningWnd());
    ASSERT_TRUE(twice.AddHanningWnd());
    ASSERT_TRUE(twice.AddHanningWnd());
    const std::vector<double> w = once.Taps(), w2 = twice.Taps();
    for (std::size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w2[i], w[i] * w[i]);
    EXPECT_EQ(once.Clock(5.0f), 0.0f);  // third sample of four: still warming up
    // Fourth: h = {0, 0.5, 1, 0.5} on x = {7, 5, 3, 2}, newest first.
    EXPECT_EQ(once.Clock(7.0f), 0.5f * 5.0f + 3.0f + 0.5f * 2.0f);
}

TEST(Windows, KaiserOfVeryLongFiltersStaysFinite) {
    // N squared leaves int range above 46340 taps.
    TestFilter filter(50000);
    ASSERT_TRUE(filter.AddKaiserWnd(1.0));
    const std::vector<double> taps = filter.Taps();
    for (double tap : taps) ASSERT_TRUE(std::isfinite(tap));
    EXPECT_NEAR(taps[25000], 1.0, 1e-15);
    EXPECT_NEAR(taps[0], 1.0 / 87.108511, 1e-6);  // the end value is 1 / I0(2 pi)
    EXPECT_GT(taps[12500], taps[100]);
}

// Parameters that make a window value or a windowed coefficient that is not finite: refused, with
// the coefficients as they were, through AddWindow and the member alike.
TEST(Windows, NonFiniteValuesAreRefusedAndChangeNothing) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Row {
        const char* what;
        WND_TYPE type;
        WND_PARAMS params;
        std::function<bool(CFIRFilter&)> member;
    };
    const Row rows[] = {
        {"Kaiser beta 1e10", WND_KAISER, Params(0, 1e10), [](CFIRFilter& f) { return f.AddKaiserWnd(1e10); }},
        {"Kaiser beta NaN", WND_KAISER, Params(0, nan), [=](CFIRFilter& f) { return f.AddKaiserWnd(nan); }},
        {"Cauchy alpha 1e308", WND_CAUCHY, Params(1e308, 0), [](CFIRFilter& f) { return f.AddCauchyWnd(1e308); }},
        {"Gauss alpha inf", WND_GAUSS, Params(inf, 0), [=](CFIRFilter& f) { return f.AddGaussWnd(inf); }},
        {"Hamming 1e308", WND_HAMMING, Params(1e308, 1e308),
         [](CFIRFilter& f) { return f.AddHammingWnd(1e308, 1e308); }},
    };
    for (const Row& row : rows) {
        TestFilter byType(31), byMember(31);
        EXPECT_FALSE(byType.AddWindow(row.type, row.params)) << row.what;
        EXPECT_FALSE(row.member(byMember)) << row.what;
        EXPECT_EQ(byType.Taps(), std::vector<double>(31, 1.0)) << row.what;
        EXPECT_EQ(byMember.Taps(), std::vector<double>(31, 1.0)) << row.what;
    }
    // Finite window values whose products with the taps overflow.
    TestFilter big(5, 1e300);
    EXPECT_FALSE(big.AddHammingWnd(1e10, 0));
    EXPECT_EQ(big.Taps(), std::vector<double>(5, 1e300));
}

TEST(Windows, NoneAndOutOfRangeTypes) {
    TestFilter empty(0), filter(3);
    EXPECT_TRUE(empty.AddWindow(WND_NONE, {}));
    EXPECT_TRUE(filter.AddWindow(WND_NONE, {}));
    // Brace initialisation from an int compiles only with the fixed underlying type that makes
    // these values defined.
    for (WND_TYPE type : {WND_TYPE{-1}, WND_TYPE{13}, WND_TYPE{1000}}) {
        EXPECT_FALSE(filter.AddWindow(type, Params(0.54, 0.46))) << type;
    }
    EXPECT_EQ(filter.Taps(), std::vector<double>({1.0, 1.0, 1.0}));
}

}  // namespace
