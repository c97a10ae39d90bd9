// Reading a settings file for the host without touching it: the library's load leaves its
// marker in the file it reads, so the host loads a private copy.
#pragma once

#include <string>

class IFilter;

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

enum class LoadResult { Loaded, Incomplete, Unreadable };

// Loaded: every value read and the current kind designed. Incomplete: the file was read but the
// library's load reported a missing or bad value. Unreadable: no such file, or it cannot be read.
LoadResult LoadSettingsCopy(IFilter& filter, const std::string& path);

bool FileExists(const std::string& path);

}  // namespace filters::app
