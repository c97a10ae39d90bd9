/*
 * Holds one INI file as Windows-1251 text in memory. Bind reads it once, and reads go through
 * KeyExists to the in-memory lookups. Write edits a copy that replaces m_text only when the edit
 * succeeds and changes something, setting m_pending. Flush puts m_text over the file in one
 * replacement and clears m_pending only on success, so the edits stay for another flush or for
 * DiscardWrites. Every path that allocates catches std::bad_alloc and reports false instead of
 * throwing.
 */
#include "platform/settings_store.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"

namespace {

// Sizes of the text buffers the lookups fill, terminators not counted for the values.
constexpr std::size_t kSectionChars = 32767;
// 31 characters hold any int's decimal text with its sign; longer text is cut to 31 characters
// before AtoiC reads it.
constexpr std::size_t kIntValueChars = 31;
constexpr std::size_t kFloatValueChars = 1023;

}  // namespace

CSettingsStore::CSettingsStore() = default;

CSettingsStore::~CSettingsStore() {
    // A destructor cannot report failure, so the result of the marker write and the flush is
    // dropped here.
    if (m_bound) WriteMarkerAndFlush();
}

bool CSettingsStore::SetFileName(const char* path) {
    if (path == nullptr) return false;
    // strnlen stops at kMaxPath, so a length of 260 means the path needs 260 bytes or more and is
    // refused; 259 bytes plus the terminator is the most that fits.
    const std::size_t length = strnlen(path, kMaxPath);
    if (length >= kMaxPath) return false;
    try {
        // The pending writes belong to the old file, so they go out before m_path changes; the
        // flush result is not checked, and Bind then drops whatever is still pending.
        if (m_bound) Flush();
        return Bind(std::string(path, length));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::Bind(std::string path) {
    try {
        // This runs before MayWrite is asked below, so a read-only file whose mode could be
        // changed counts as writable.
        filters::ini::ClearReadOnly(path);  // a failure shows as a file that may not be written
        std::string text;
        const filters::ini::ReadOutcome outcome = filters::ini::ReadWholeFile(path, text);
        // A missing file is writable because the flush creates it; kFailed leaves the store bound
        // with empty text and every write refused.
        m_writable = outcome == filters::ini::ReadOutcome::kMissing ||
                     (outcome == filters::ini::ReadOutcome::kRead && filters::ini::MayWrite(path));
        // The members change only after every step that can throw has run, so a bind that fails
        // leaves the store as it was.
        m_path.swap(path);
        m_text.swap(text);
        m_pending = false;
        m_bound = true;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::DiscardWrites() {
    if (!m_bound) return false;
    try {
        // Bind takes its path by value, so m_path is copied before Bind swaps it; the reread
        // replaces m_text and clears m_pending.
        return Bind(m_path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::IsOpen() const { return m_bound; }

bool CSettingsStore::KeyExists(const char* section, const char* key, bool& found) const {
    if (!m_bound || section == nullptr || key == nullptr) return false;
    found = false;
    try {
        std::vector<std::string> lines;
        // The section's lines are gathered within kSectionChars, so a key whose line lies past
        // that limit reads as missing.
        if (!filters::ini::ReadSectionIn(m_text, section, kSectionChars, lines)) return false;
        // Compared as the file holds them, in Windows-1251, exactly and case-sensitively.
        const std::string wanted = filters::text::Utf8ToCp1251(key);
        for (const std::string& line : lines) {
            // An empty entry is treated as the end of the list, and the scan stops there.
            if (line.empty()) break;
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            // Example: key "Gain" against the line "gain=3" gives found false here, though the
            // file's own lookup would match it.
            if (filters::text::Utf8ToCp1251(std::string_view(line).substr(0, equals)) == wanted) {
                found = true;
                break;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        found = false;
        return false;
    }
}

std::optional<std::string> CSettingsStore::FoundValue(const char* section, const char* key,
                                                      std::size_t maxChars) const {
    bool found = false;
    // A key present only under another letter case counts as missing, so ReadValueIn is asked only
    // after an exact match.
    if (!KeyExists(section, key, found) || !found) return std::nullopt;
    // The file's own lookup, which ignores case, may pick an earlier spelling of the key.
    return filters::ini::ReadValueIn(m_text, section, key, maxChars).value_or(std::string());
}

bool CSettingsStore::ReadInt(const char* section, const char* key, int* value) const {
    if (value == nullptr) return false;
    try {
        const std::optional<std::string> text = FoundValue(section, key, kIntValueChars);
        if (!text) return false;
        // AtoiC reads the longest numeric prefix: "12abc" stores 12, and "abc" stores 0 and still
        // gives true.
        if (!text->empty()) *value = filters::text::AtoiC(*text);
        return true;  // an empty value keeps the destination
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::ReadFloat(const char* section, const char* key, float* value) const {
    if (value == nullptr) return false;
    try {
        const std::optional<std::string> text = FoundValue(section, key, kFloatValueChars);
        if (!text || text->empty()) return false;  // unlike ReadInt, an empty value is a failure
        *value = static_cast<float>(filters::text::AtofC(*text));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::Write(const char* section, const char* key, const std::string& value) {
    if (!m_bound || !m_writable || section == nullptr || key == nullptr) return false;
    try {
        // The edit works on a copy, so a refused or throwing EditValue leaves m_text and m_pending
        // untouched.
        std::string edited = m_text;
        if (!filters::ini::EditValue(edited, section, key, value)) return false;
        // Writing the value a key already holds leaves m_pending as it was, so a save that changes
        // nothing does not replace the file.
        if (edited != m_text) {
            m_text.swap(edited);
            m_pending = true;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::Flush() {
    if (!m_pending) return true;
    // On failure m_pending stays true, so the edits remain for the next flush or for
    // DiscardWrites.
    if (!filters::files::ReplaceFileContents(m_path, m_text)) return false;
    m_pending = false;
    return true;
}

bool CSettingsStore::WriteInt(const char* section, const char* key, int value) {
    try {
        return Write(section, key, filters::text::FormatInt(value));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::WriteFloat(const char* section, const char* key, float value) {
    try {
        // Ten significant digits in general form: 0.1f is written "0.1000000015", which ReadFloat
        // narrows back to the same float.
        return Write(section, key, filters::text::FormatGeneral(static_cast<double>(value), 10));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::WriteString(const char* section, const char* key, const char* value) {
    if (!m_bound) return false;
    // All three null is the flush request, checked before the partial-null case so that it is not
    // refused.
    if (section == nullptr && key == nullptr && value == nullptr) return Flush();
    if (section == nullptr || key == nullptr || value == nullptr) return false;
    try {
        return Write(section, key, value);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSettingsStore::WriteMarkerAndFlush() {
    if (!m_bound) return false;
    // On a store that refuses writes, WriteInt fails, nothing is pending, Flush gives true, and
    // the result is still false.
    const bool marked = WriteInt(kMarker, kMarker, 0);
    return Flush() && marked;
}
