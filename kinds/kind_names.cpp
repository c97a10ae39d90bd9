/*
 * Maps a kind's entry number to its UTF-8 display name by a linear search of a fixed table; a
 * number absent from the table yields an empty string.
 */
#include "kinds/kind_names.h"

namespace filters::kinds {
namespace {

struct NameEntry {
    int entry;
    const char* text;
};

constexpr NameEntry kNames[] = {
    {KN_UNDEFINED, "Неопределенный"},
    {KN_CHEBYSHEV, "Фильтр Чебышева"},
    {KN_BUTTERWORTH, "Фильтр Баттерворта"},
    {KN_SYMMETRIC_FIR, "Фильтр с симметричной КИХ"},
};

}  // namespace

const char* KindName(int entry) {
    for (const NameEntry& n : kNames) {
        if (n.entry == entry) return n.text;
    }
    return "";
}

}  // namespace filters::kinds
