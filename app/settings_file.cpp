/*
 * Lets the library load settings without touching the user's file. TempCopy copies a regular file
 * byte for byte into a fresh mkstemp file under /tmp and removes that file when it goes out of
 * scope. OpenSettings and LoadFilterSet give the copy's path to the library loaders, and the copy
 * lives until the load returns.
 */
#include "app/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "manager/filter_factory.h"
#include "manager/filter_set.h"
#include "manager/settings_store.h"

namespace filters::app {

TempCopy::TempCopy(const std::string& source) {
    // Plain reads of a regular file: a directory or a device is not a settings file, and stream
    // reads of a directory throw.
    struct stat info {};
    // The stat check comes before fopen, so a path to a directory or a device fails here and
    // leaves m_path empty.
    if (stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (in == nullptr) return;
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    bool ok = true;
    // The whole file is held in memory, so a file too large for memory gives bad_alloc, which is
    // caught and turned into a failed copy.
    try {
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (!ok) return;

    char name[] = "/tmp/filters-settings-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    // m_path is set only after a complete write, so Ok() is true only for a full copy. A short
    // write removes the partial file.
    if (written) {
        m_path = name;
    } else {
        std::remove(name);
    }
}

TempCopy::~TempCopy() {
    // An empty m_path means no file was created, so there is nothing to remove.
    if (Ok()) std::remove(m_path.c_str());
}

FilterHandle OpenSettings(const std::string& path, MissingFile missing, std::string& error) {
    FilterHandle filter(CFilterFactory::NewFilter());
    if (!filter) {
        error = "out of memory";
        return nullptr;
    }
    // Only kStartAfresh lets a missing path through, and then it returns a filter with nothing
    // loaded. kRefuse goes on to TempCopy, which fails.
    if (missing == MissingFile::kStartAfresh && access(path.c_str(), F_OK) != 0) return filter;
    const TempCopy copy(path);
    if (!copy.Ok()) {
        error = "cannot read the settings file \"" + path + "\"";
        return nullptr;
    }
    filter->LoadSettings(copy.Path());  // complete or not: the caller checks what it needs
    return filter;
}

bool LoadFilterSet(const std::string& path, CFilterSet& set, bool& complete, std::string& error) {
    const TempCopy copy(path);
    CSettingsStore store;
    // copy is declared before store, so the temporary file outlives the store and is removed only
    // after set.Load has finished.
    if (!copy.Ok() || !store.SetFileName(copy.Path().c_str())) {
        error = "cannot read the settings file \"" + path + "\"";
        return false;
    }
    complete = set.Load(&store);
    return true;
}

}  // namespace filters::app
