// Crash-safe replacement of a whole file: the new contents go to a temporary file in the target's
// directory, are synced, and the temporary file is renamed over the target, so the file on disk is
// always either the old one or the new one, never a mixture. The temporary file has no name while
// it is written where the file system allows (O_TMPFILE), so a process killed during a save
// leaves no temporary file behind; elsewhere it is a hidden ".NAME.tmpXXXXXX" beside the target.
#pragma once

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

}  // namespace filters::files
