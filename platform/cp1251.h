// Windows-1251, the code page of every file the library writes or reads, to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace filters::text {

// Every byte has a character (0x98, which has none, becomes U+FFFD).
std::string Cp1251ToUtf8(std::string_view bytes);

// Characters the code page lacks, and malformed UTF-8, become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace filters::text
