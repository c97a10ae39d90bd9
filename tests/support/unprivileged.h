// Running part of a test as an ordinary user, so that checks of file permissions also bind when
// the tests run as root (as in CI), where the kernel would let every write through.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

namespace filters::testing {

// The user and group "nobody" of Debian; a root-run test gives it the files it works on.
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// Runs body with the permissions of an ordinary user. As an ordinary user already, it simply
// runs; as root, it runs in a child process that has given up root for kUnprivilegedUser, first
// handing the paths to that user. The child's failed expectations fail the test.
template <class Body>
void RunUnprivileged(std::initializer_list<std::string> paths, Body body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    for (const std::string& path : paths)
        ASSERT_EQ(::chown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0) << path;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 ||
            ::setuid(kUnprivilegedUser) != 0 || ::geteuid() == 0)
            ::_exit(3);
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part did not finish";
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its output is above)";
    for (const std::string& path : paths) (void)!::chown(path.c_str(), 0, 0);
}

}  // namespace filters::testing
