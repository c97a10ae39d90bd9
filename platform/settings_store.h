// Typed access to one INI settings file: bracketed sections, "key=value" lines, Windows-1251 on
// disk, UTF-8 in every string passed here. Every write leaves a complete file on disk.
// A store belongs to one call on one thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/export.h"

class FILTERS_EXPORT CSettingsStore {
public:
    CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;
    // Writes the marker entry (0) and flushes; an unbound store does nothing.
    ~CSettingsStore();

    // Binds the store to path (a path that does not fit 260 bytes with its terminator, or a null
    // path, gives false and leaves the store as it was). Gives the owner write permission when the
    // file is read-only; never widens group or other permissions. A missing file is not an error.
    bool SetFileName(const char* path);
    bool IsOpen() const;

    // found: a line "key=..." in the section (key compared exactly, case-sensitively).
    // False only when no file is bound or the lookup itself failed.
    bool KeyExists(const char* section, const char* key, bool& found) const;
    // Missing key: false, destination unchanged. Empty value: ReadInt true, ReadFloat false,
    // destination unchanged. Other text converts as atoi/atof in the C locale.
    bool ReadInt(const char* section, const char* key, int* value) const;
    bool ReadFloat(const char* section, const char* key, float* value) const;
    bool WriteInt(const char* section, const char* key, int value);
    bool WriteFloat(const char* section, const char* key, float value);  // 10 significant digits
    // All three null: only flushes. Any other null: false, nothing written.
    bool WriteString(const char* section, const char* key, const char* value);

    static constexpr const char* kMarker = "8B760442_7DCE_11D5_BA7A_004F49034A3C";
    static constexpr std::size_t kMaxPath = 260;

private:
    // The value text (at most maxChars characters) when KeyExists finds the key; nullopt otherwise.
    std::optional<std::string> FoundValue(const char* section, const char* key, std::size_t maxChars) const;

    std::string m_path;    // the bound file, when m_bound
    bool m_bound = false;
};
