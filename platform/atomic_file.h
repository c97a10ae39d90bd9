// Crash-safe replacement of a whole file: the new contents go to a temporary file in the target's
// directory, are synced, and the temporary file is renamed over the target, so the file on disk is
// always either the old one or the new one, never a mixture. The temporary file has no name while
// it is written where the file system allows (O_TMPFILE), so a process killed during a save
// leaves no temporary file behind; elsewhere it is a hidden ".NAME.tmpXXXXXX" beside the target.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace filters::files {

// Makes bytes the whole contents of the file at path, creating it when missing.
//
// A symbolic link at path (or a chain of them, dangling or not) is followed: the file it names is
// replaced and the link stays a link. An existing file keeps its permission bits, and its owner and
// group where the process may set them; a new file gets the permissions an ordinary create would
// (0666 less the umask; 0600 where the umask cannot be read). The file and then its directory are
// synced before this returns true.
//
// False, with an existing file left byte for byte and no temporary file behind: an empty path or one
// ending in '/', a target that exists but is not a regular file, a missing or unwritable directory,
// or any failure to create, write, sync, set the mode of or rename the temporary file. Never throws.
// Safe to call from several threads, though concurrent writes to one file leave the last one renamed.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// The same for contents made piece by piece (a stream too long to hold): the pieces go to the
// temporary file beside the target as they come, and Commit puts it in place as
// ReplaceFileContents does. Until a successful Commit the target is as it was; an object that is
// destroyed uncommitted removes its temporary file. One thread uses an object. Never throws.
class ReplacementFile {
public:
    // Refused (Ok() false, nothing created) as ReplaceFileContents refuses a path.
    explicit ReplacementFile(const std::string& path);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    bool Ok() const;
    bool Write(std::string_view bytes);  // false once any write failed
    bool Commit();                       // false: the target is as it was, the temporary file gone

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace filters::files
