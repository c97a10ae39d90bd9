// Display names of the filter kinds (UTF-8). A kind's name is also its INI section and the text
// of its entry in the settings dialog's list, so these strings are part of the file format.
#pragma once

namespace filters::kinds {

enum KIND_NAME {
    KN_UNDEFINED = 1,     // a kind that has not named itself
    KN_CHEBYSHEV = 2,
    KN_BUTTERWORTH = 3,
    KN_SYMMETRIC_FIR = 4,
};

// The name with the given entry number; "" for a number not in the table.
const char* KindName(int entry);

}  // namespace filters::kinds
