// What the fuzz targets share: a private scratch folder for their files, whole-file reads and
// writes, and the report of a broken invariant, which ends the run so that libFuzzer keeps the
// input that broke it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace filters::fuzz {

// Call from LLVMFuzzerInitialize: keeps a copy of standard error for Broken and the sanitizers,
// so that reports survive -close_fd_mask and a target that silences the host's own messages.
void KeepReportChannel();

// A path in this process's scratch folder: made on first use under $TMPDIR, else /dev/shm, else
// /tmp, named by the process id, removed at exit; folders of processes that are gone are removed
// then too.
std::string ScratchPath(std::string_view name);

bool WriteWholeFile(const std::string& path, std::string_view bytes);
std::optional<std::string> ReadWholeFile(const std::string& path);
void RemoveFile(const std::string& path);

// Bytes for a report: well-formed UTF-8 as it is, other bytes C-escaped; cut after limit bytes.
std::string Printable(std::string_view bytes, std::size_t limit = 160);

// Names the invariant and what was seen on the report channel, then aborts.
[[noreturn]] void Broken(std::string_view invariant, std::string_view detail);

}  // namespace filters::fuzz
