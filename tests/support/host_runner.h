// Runs the built programs (the filters host, filters-gui) as a person would, from a shell, and
// collects what they say.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace filters::testing {

struct HostResult {
    int code = -1;    // exit code; -1 when the host did not exit normally
    std::string out;  // standard output and standard error together, or only standard error
};

// commandLine goes to the shell as it stands (quote the arguments); redirection is shell text
// placed after it: by default standard error joins standard output, " 2>&1 >/dev/full" collects
// standard error alone while the output meets a full disk.
inline HostResult RunProgram(const std::string& commandLine, const std::string& redirection = " 2>&1") {
    const std::string command = commandLine + redirection;
    HostResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Whether the host said text, on either stream.
inline bool Says(const HostResult& result, const std::string& text) {
    return result.out.find(text) != std::string::npos;
}

// The filters host with these arguments.
inline HostResult RunHost(const std::string& arguments, const std::string& redirection = " 2>&1") {
    return RunProgram(std::string(FILTERS_CLI) + " " + arguments, redirection);
}

// Words in single quotes for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace filters::testing
