// A write that fails half way, as on a full disk: permissions would not stop a test running as
// root, a file size limit does.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace filters::testing {

// Runs write with the file size limited to limitBytes and SIGXFSZ ignored, so that writing more
// fails with EFBIG; both are restored afterwards. When the limit cannot be set, the test fails
// and true is returned, as for a write that went through.
template <class Write>
bool WithFileSizeLimit(rlim_t limitBytes, Write write) {
    rlimit old{};
    const rlimit small{limitBytes, ::getrlimit(RLIMIT_FSIZE, &old) == 0 ? old.rlim_max : 0};
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    if (small.rlim_max < limitBytes || ::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        ::signal(SIGXFSZ, oldHandler);
        ADD_FAILURE() << "cannot limit the file size";
        return true;
    }
    const bool written = write();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    return written;
}

}  // namespace filters::testing
