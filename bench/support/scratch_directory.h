// A directory of its own under $TMPDIR (or /tmp) for a benchmark's settings file, removed with
// the object.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace filters::bench {

class ScratchDirectory {
public:
    ScratchDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/filters-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        if (m_path.empty()) return;
        ::unlink(File().c_str());
        ::rmdir(m_path.c_str());
    }
    bool Ok() const { return !m_path.empty(); }
    std::string File() const { return m_path + "/settings.ini"; }

private:
    std::string m_path;
};

}  // namespace filters::bench
