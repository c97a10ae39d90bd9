// Reading a settings file for the host without touching it: the library's load leaves its
// marker in the file it reads, so the host loads a private copy.
#pragma once

#include <string>

class IFilter;

namespace filters::app {

enum class LoadResult { Loaded, Incomplete, Unreadable };

// Loaded: every value read and the current kind designed. Incomplete: the file was read but the
// library's load reported a missing or bad value. Unreadable: no such file, or it cannot be read.
LoadResult LoadSettingsCopy(IFilter& filter, const std::string& path);

bool FileExists(const std::string& path);

}  // namespace filters::app
