// The number texts the strict parsers (ParseDouble, ParseInt) may accept, written out by hand as
// an oracle: white space around one optional sign and the number.
#pragma once

#include <string_view>

namespace filters::fuzz {

// Digits with an optional fraction and exponent ("12", "1.", ".5", "-1e30"), or "inf",
// "infinity", "nan", "nan(chars)" in any letter case.
bool IsPlainDecimal(std::string_view text);

// Digits only, after the sign.
bool IsPlainInteger(std::string_view text);

}  // namespace filters::fuzz
