#include "app/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "app/arguments.h"
#include "kinds/filter_kind.h"
#include "manager/filter_factory.h"
#include "manager/filter_set.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"

namespace filters::app {

TempCopy::TempCopy(const std::string& source) {
    // Plain reads of a regular file: a directory or a device is not a settings file, and stream
    // reads of a directory throw.
    struct stat info {};
    if (stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (in == nullptr) return;
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    bool ok = true;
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
    if (written) {
        m_path = name;
    } else {
        std::remove(name);
    }
}

TempCopy::~TempCopy() {
    if (Ok()) std::remove(m_path.c_str());
}

FilterHandle OpenSettings(const std::string& path, MissingFile missing, std::string& error) {
    FilterHandle filter(CFilterFactory::NewFilter());
    if (!filter) {
        error = "out of memory";
        return nullptr;
    }
    if (missing == MissingFile::kStartAfresh && access(path.c_str(), F_OK) != 0) return filter;
    const TempCopy copy(path);
    if (!copy.Ok()) {
        error = "cannot read the settings file \"" + path + "\"";
        return nullptr;
    }
    filter->LoadSettings(copy.Path());  // complete or not: the caller checks what it needs
    return filter;
}

namespace {

// After a failed load: the first of the set's conditions the file does not meet.
SettingsCheck WhyNotLoaded(const std::string& name, CFilterSet& set, CSettingsStore& store) {
    bool found = false;
    if (!store.KeyExists(CFilterSet::kSection, CFilterSet::kCurrentKey, found) || !found)
        return {SettingsState::kForeign, name + " is not a settings file: it has no \"" +
                                             CFilterSet::kCurrentKey + "\" in [" + CFilterSet::kSection + "]"};
    int index = -1;
    if (!store.ReadInt(CFilterSet::kSection, CFilterSet::kCurrentKey, &index) || index < 0 ||
        index >= CFilterSet::kKindCount)
        return {SettingsState::kIncomplete, name + " names current filter " + text::FormatInt(index) +
                                                "; the filters are numbered 0 to " +
                                                text::FormatInt(CFilterSet::kKindCount - 1)};
    for (int i = 0; i < CFilterSet::kKindCount; ++i) {
        CFilterKind* kind = set.KindAt(i);
        if (kind == nullptr) return {SettingsState::kIncomplete, "out of memory"};
        if (!kind->Load(&store))
            return {SettingsState::kIncomplete, "the section [" + kind->GetName() + "] of " + name +
                                                    " lacks a value or holds one out of range"};
    }
    float rate = 0.0f;
    if (!store.ReadFloat(CFilterSet::kSection, CFilterSet::kRateKey, &rate))
        return {SettingsState::kIncomplete, name + " has no \"" + std::string(CFilterSet::kRateKey) + "\" in [" +
                                                CFilterSet::kSection + "]"};
    return {};  // everything was read: only the current filter's design failed
}

}  // namespace

SettingsCheck LoadSettingsFile(const std::string& path, CFilterSet& set) {
    const std::string name = "the settings file " + Shown(path);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {SettingsState::kForeign, "cannot read " + name};
    if (static_cast<std::size_t>(info.st_size) > ini::kMaxFileBytes)
        return {SettingsState::kForeign, name + " is too large (" + text::FormatInt(info.st_size) +
                                             " bytes; at most " + text::FormatInt(ini::kMaxFileBytes) + ")"};
    const TempCopy copy(path);
    CSettingsStore store;
    if (!copy.Ok() || !store.SetFileName(copy.Path().c_str())) return {SettingsState::kForeign, "cannot read " + name};
    if (set.Load(&store)) return {};
    if (info.st_size == 0) return {SettingsState::kIncomplete, name + " is empty"};
    return WhyNotLoaded(name, set, store);
}

}  // namespace filters::app
