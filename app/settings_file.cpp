#include "app/settings_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "manager/ifilter.h"

namespace filters::app {

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

LoadResult LoadSettingsCopy(IFilter& filter, const std::string& path) {
    std::ifstream source(path, std::ios::binary);
    if (!source) return LoadResult::Unreadable;
    const std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    if (source.bad()) return LoadResult::Unreadable;

    char name[] = "/tmp/filters-settings-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return LoadResult::Unreadable;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    const bool loaded = written && filter.LoadSettings(name);
    std::remove(name);
    if (!written) return LoadResult::Unreadable;
    return loaded ? LoadResult::Loaded : LoadResult::Incomplete;
}

}  // namespace filters::app
