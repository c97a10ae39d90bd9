#include "app/settings_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "manager/filter_factory.h"

namespace filters::app {

TempCopy::TempCopy(const std::string& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;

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

}  // namespace filters::app
