#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp1251.h"

namespace filters::text {
namespace {

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    EXPECT_EQ(FormatFixed(0.224155, 6), "0.224155");
    EXPECT_EQ(FormatFixed(-0.0628318, 6), "-0.062832");
    EXPECT_EQ(FormatGeneral(0.1, 10), "0.1");
    EXPECT_EQ(FormatGeneral(static_cast<double>(0.1f), 10), "0.1000000015");
    EXPECT_EQ(FormatGeneral(1e-7, 10), "1e-07");
    EXPECT_EQ(FormatInt(-42), "-42");
}

// printf in the C locale, into a buffer large enough for anything asked here.
std::string Printf(const char* format, double value, int precision) {
    std::vector<char> buffer(4096);
    std::snprintf(buffer.data(), buffer.size(), format, precision, value);
    return buffer.data();
}

TEST(NumberText, FormatsEveryDoubleAtAnyPrecision) {
    // 309 digits before the point and 300 after: more than a fixed buffer of a few hundred bytes.
    const std::string huge = FormatFixed(1e308, 300);
    EXPECT_EQ(huge.size(), 309u + 1u + 300u);
    EXPECT_EQ(huge, Printf("%.*f", 1e308, 300));
    const struct {
        double value;
        int precision;
    } rows[] = {{-1.7976931348623157e308, 2}, {-1.7976931348623157e308, 700}, {5e-324, 1100}, {1.0 / 3.0, 0},
                {2.5, -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(FormatFixed(row.value, row.precision), Printf("%.*f", row.value, row.precision)) << row.value;
        EXPECT_EQ(FormatGeneral(row.value, row.precision), Printf("%.*g", row.value, row.precision)) << row.value;
    }
}

TEST(NumberText, AtofAndAtoiIgnoreTheProcessLocale) {
    // A locale with a decimal comma, where the machine has one; the C forms must not care.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    EXPECT_EQ(AtofC("  2.5xyz"), 2.5);
    EXPECT_EQ(AtofC("abc"), 0.0);
    EXPECT_EQ(AtoiC(" -17 apples"), -17);
    EXPECT_EQ(AtoiC("99999999999"), 2147483647);
    // Always decimal, as a hand-edited settings file means it: no octal, no hexadecimal.
    const struct {
        const char* text;
        int value;
    } decimal[] = {{"031", 31}, {"08", 8}, {"0x1F", 0}, {"-007", -7}, {"  010", 10}};
    for (const auto& row : decimal) EXPECT_EQ(AtoiC(row.text), row.value) << row.text;
    EXPECT_EQ(FormatFixed(2.5, 1), "2.5");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, StrictParsingTakesOnlyWholeNumbers) {
    EXPECT_EQ(ParseDouble(" +1.5 "), 1.5);
    EXPECT_FALSE(ParseDouble("1.5x"));
    EXPECT_FALSE(ParseDouble(""));
    EXPECT_TRUE(std::isnan(*ParseDouble("nan")));
    EXPECT_EQ(ParseInt("31"), 31);
    EXPECT_FALSE(ParseInt("3.1"));
    // One '+' before an unsigned number only: never a sign after it.
    for (const char* text : {"+-5", " +-5", "++5", "+", "+ 5", "-+5", "--5", "+-inf", "+-nan"}) {
        EXPECT_FALSE(ParseDouble(text)) << text;
        EXPECT_FALSE(ParseInt(text)) << text;
    }
    EXPECT_EQ(ParseDouble("-5"), -5.0);
    EXPECT_EQ(ParseInt("+5"), 5);
}

TEST(CodePage, RoundTripsCyrillicAndReplacesWhatItLacks) {
    const std::string utf8 = "Фильтр Баттерворта ёЁ №";
    const std::string bytes = Utf8ToCp1251(utf8);
    EXPECT_EQ(bytes.size(), 23u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD4);  // Ф
    EXPECT_EQ(Cp1251ToUtf8(bytes), utf8);
    EXPECT_EQ(Utf8ToCp1251("漢"), "?");
    EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace filters::text
