// Reading a settings file for the host without touching it: the library's load leaves its
// marker in the file it reads, so the host loads a private copy.
#pragma once

#include <string>

#include "app/filter_handle.h"

class CFilterSet;

namespace filters::app {

// A private copy of a file in the temporary folder, removed with the object.
class TempCopy {
public:
    explicit TempCopy(const std::string& source);
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
    ~TempCopy();

    bool Ok() const { return !m_path.empty(); }  // false: the source could not be read
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// What OpenSettings makes of a path where there is no file.
enum class MissingFile {
    kRefuse,      // an error, as for a file that cannot be read
    kStartAfresh  // a filter with nothing loaded, for a settings file yet to be written
};

// A new filter holding what the settings file holds, loaded from a private copy: configuring one
// kind then keeps the others, and the file is not touched until the caller saves. A load that
// finds values missing or bad still gives the filter; the caller checks what it needs (run: that
// the current filter is designed). Null, with error set to a one-line message, when memory is
// short or the file cannot be read.
FilterHandle OpenSettings(const std::string& path, MissingFile missing, std::string& error);

// Loads set from a private copy of the settings file; complete tells whether every value was
// there (missing ones keep their defaults). False, with error set to a one-line message, when the
// file cannot be read.
bool LoadFilterSet(const std::string& path, CFilterSet& set, bool& complete, std::string& error);

}  // namespace filters::app
