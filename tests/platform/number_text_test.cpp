/*
 * Checks the number and code page helpers. Formatting must match printf in the C locale. AtofC and
 * AtoiC must read only decimal text with a point, whatever LC_NUMERIC says. The strict parsers
 * must reject any trailing text, and the code page conversion must round-trip Cyrillic and mark
 * what it cannot map.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "platform/cp1251.h"

namespace filters::text {
namespace {

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    EXPECT_EQ(FormatFixed(0.224155, 6), "0.224155");
    EXPECT_EQ(FormatFixed(-0.0628318, 6), "-0.062832");
    EXPECT_EQ(FormatGeneral(0.1, 10), "0.1");
    // The float 0.1f, widened to double, shows its error within ten significant digits.
    EXPECT_EQ(FormatGeneral(static_cast<double>(0.1f), 10), "0.1000000015");
    EXPECT_EQ(FormatGeneral(1e-7, 10), "1e-07");
    EXPECT_EQ(FormatInt(-42), "-42");
}

TEST(NumberText, AtofAndAtoiIgnoreTheProcessLocale) {
    // A locale with a decimal comma, where the machine has one; the C forms must not care.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    // If that locale is absent, setlocale fails and these checks run in the C locale.
    EXPECT_EQ(AtofC("  2.5xyz"), 2.5);
    EXPECT_EQ(AtofC("abc"), 0.0);
    EXPECT_EQ(AtoiC(" -17 apples"), -17);
    // Out of range saturates at INT_MAX.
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
}

TEST(CodePage, RoundTripsCyrillicAndReplacesWhatItLacks) {
    const std::string utf8 = "Фильтр Баттерворта ёЁ №";
    const std::string bytes = Utf8ToCp1251(utf8);
    // One byte per character: 23 characters, spaces included.
    EXPECT_EQ(bytes.size(), 23u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD4);  // Ф
    EXPECT_EQ(Cp1251ToUtf8(bytes), utf8);
    EXPECT_EQ(Utf8ToCp1251("漢"), "?");
    EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace filters::text
