// Typed access to one INI settings file: bracketed sections, "key=value" lines, Windows-1251 on
// disk, UTF-8 in every string passed here.
//
// The file is read once, when the store is bound; reads see the writes made since, and writes
// change only the store's copy. The flush (WriteString with three nulls, WriteMarkerAndFlush, the
// destructor) replaces the file once, crash-safely, so a whole save leaves on disk either the old
// file or the new one, never some keys new and some old. Changes made to the file by others
// between binding and flushing are overwritten. A store belongs to one call on one thread.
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
    // WriteMarkerAndFlush; an unbound store does nothing.
    ~CSettingsStore();

    // Binds the store to path and reads the file (a path that does not fit 260 bytes with its
    // terminator, or a null path, gives false and leaves the store as it was; writes pending for
    // a file bound before are flushed to it first). Gives the owner write permission when the file
    // is read-only; never widens group or other permissions. A missing file is not an error: it
    // reads as empty and the flush creates it. A file that cannot be read (not a regular file, too
    // large) or may not be written reads as empty and refuses every write.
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
    // All three null: only flushes (true when nothing was pending). Any other null: false,
    // nothing written.
    bool WriteString(const char* section, const char* key, const char* value);
    // The end of every load and save: the marker entry (0), then the flush. Its result is the
    // save's: false when the file could not be replaced (it is then as it was).
    bool WriteMarkerAndFlush();
    // Forgets the writes not yet flushed and reads the file again: a save that failed part-way
    // then leaves the file as it was.
    bool DiscardWrites();

    static constexpr const char* kMarker = "8B760442_7DCE_11D5_BA7A_004F49034A3C";
    static constexpr std::size_t kMaxPath = 260;

private:
    // The value text (at most maxChars characters) when KeyExists finds the key; nullopt otherwise.
    std::optional<std::string> FoundValue(const char* section, const char* key, std::size_t maxChars) const;
    bool Bind(std::string path);  // reads the file at path; the pending writes are dropped
    bool Write(const char* section, const char* key, const std::string& value);
    bool Flush();

    std::string m_path;      // the bound file, when m_bound
    std::string m_text;      // the file as the writes so far leave it, Windows-1251
    bool m_bound = false;
    bool m_writable = false; // the file could be read (or is missing) and may be written
    bool m_pending = false;  // m_text differs from the file on disk
};
