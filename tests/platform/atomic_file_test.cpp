/*
 * Checks that ReplaceFileContents and the streamed ReplacementFile replace a file's bytes as one
 * step. Each test builds files in a TempDir, calls the code, then inspects the bytes, the
 * permission bits, the owner and which directory entries exist. Together the tests require that
 * the target's mode and owner carry over, that links stay links, and that refused, failed,
 * abandoned or killed saves leave the old file whole. They also require that such saves leave no
 * temporary file behind, apart from a rare leftover after a kill. StatusOf, ModeOf and NamesIn are
 * the shared inspection helpers.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace filters::files {
namespace {

namespace fs = std::filesystem;
using filters::testing::ReadBytes;
using filters::testing::TempDir;
using filters::testing::WithFileSizeLimit;
using filters::testing::WriteBytes;

// Uses lstat, so a symbolic link reports on itself and not on its target. A failed call is only an
// expectation failure, and the zero-filled struct is still returned.
struct stat StatusOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The 07777 mask drops the file-type bits and keeps the permission, set-ID and sticky bits. A
// regular file with st_mode 0100640 gives 0640.
mode_t ModeOf(const std::string& path) { return StatusOf(path).st_mode & 07777; }

// Sorting makes the result independent of directory iteration order, so it can be compared with a
// literal vector. The symlink test uses it on the real and links subdirectories.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The cases cover plain text, bytes including NUL, CR and 0xff, an empty replacement of a
// read-only file, and a large file that carries the set-group-ID bit (02755).
TEST(ReplaceFileContents, ReplacesTheWholeFileAndKeepsItsMode) {
    const TempDir dir;
    const std::string path = dir.File("data.bin");
    const struct {
        mode_t mode;
        std::string bytes;
    } cases[] = {
        {0640, "new"},
        {0604, std::string("\0\r\n\xff", 4)},
        {0400, ""},  // read-only: replacing needs only the directory
        {02755, std::string(100000, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        // Each case starts from a fresh 200000-byte file, longer than every replacement. Any tail
        // left over from the old contents would make the ReadBytes comparison fail.
        fs::remove(path);
        WriteBytes(path, std::string(200000, 'o'));
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_TRUE(ReplaceFileContents(path, c.bytes));
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(ModeOf(path), c.mode);
        // A single entry means no temporary file was left beside the target.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.bin"});
    }
}

TEST(ReplaceFileContents, KeepsTheOwnerWherePermitted) {
    if (!filters::testing::RunningAsRoot()) GTEST_SKIP() << "only root may give a file away";
    const TempDir dir;
    const std::string path = dir.File("owned.ini");
    WriteBytes(path, "old");
    // Giving the file to uid 12345 and gid 23456 is the step that needs root. The later checks
    // then show that ownership is carried over and not reset to the caller.
    ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(path.c_str(), 06644), 0);  // set-ID bits survive the change of owner
    ASSERT_TRUE(ReplaceFileContents(path, "new"));
    const struct stat st = StatusOf(path);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 06644u);
}

TEST(ReplaceFileContents, NewFileGetsTheModeOfAnOrdinaryCreate) {
    const TempDir dir;
    // The mode of a created file is 0666 masked by the umask: 027 gives 0640 and 022 gives 0644.
    // The old umask is restored before any ASSERT, because a failing ASSERT returns from the test
    // and would leave the process umask changed.
    const mode_t saved = ::umask(027);
    const bool created = ReplaceFileContents(dir.File("fresh.txt"), "first");
    ::umask(022);
    const bool createdAgain = ReplaceFileContents(dir.File("second.txt"), "");
    ::umask(saved);
    ASSERT_TRUE(created);
    ASSERT_TRUE(createdAgain);
    EXPECT_EQ(ReadBytes(dir.File("fresh.txt")), "first");
    EXPECT_EQ(ModeOf(dir.File("fresh.txt")), 0640u);
    EXPECT_EQ(ModeOf(dir.File("second.txt")), 0644u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"fresh.txt", "second.txt"}));
}

TEST(ReplaceFileContents, RelativePathIsInTheWorkingDirectory) {
    const TempDir dir;
    const fs::path saved = fs::current_path();
    // The working directory is restored before the assertions for the same reason: an early return
    // from a failed ASSERT would leave later tests running in a removed directory.
    fs::current_path(dir.Path());
    const bool written = ReplaceFileContents("plain.txt", "text");
    fs::current_path(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadBytes(dir.File("plain.txt")), "text");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"plain.txt"});
}

TEST(ReplaceFileContents, FailureHalfWayLeavesTheOldFileAndNoTemporary) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    const std::string before(100, 'o');
    WriteBytes(path, before);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::string longer(1000, 'n');
    // With a 500-byte size limit, only half of the 1000 bytes can be written, so the save fails
    // part-way. The 100-byte original and its 0640 mode must survive.
    EXPECT_FALSE(WithFileSizeLimit(500, [&] { return ReplaceFileContents(path, longer); }));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ModeOf(path), 0640u);
    // A new file that cannot be written completely is not created at all.
    EXPECT_FALSE(WithFileSizeLimit(500, [&] { return ReplaceFileContents(dir.File("new.ini"), longer); }));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.ini"});
}

// A child saves over and over, alternating two contents, and is killed at a random moment. The
// file must be one of the two, whole. The temporary file is written without a name, so only a kill
// in the instant between giving it a name and renaming it can leave it behind; it is then whole
// too. (A named temporary file is left behind, mostly half-written, by about one kill in four.)
TEST(ReplaceFileContents, KilledSaveLeavesAWholeFileAndAlmostNeverATemporary) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    // The two contents differ in both length and letter, so a half-written or mixed file can equal
    // neither of them.
    const std::string first(150000, 'a'), second(90000, 'b');
    WriteBytes(path, first);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    constexpr int kRounds = 150;
    int leftBehind = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The child never returns to the test. It saves until it is killed, and on a failed save
        // it calls _exit(1) without running gtest or atexit code. WIFSIGNALED below then tells a
        // kill apart from such a failure.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned i = 0;; ++i) {
                if (!ReplaceFileContents(path, i % 2 == 0 ? second : first)) ::_exit(1);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        // SIGKILL cannot be caught, so the child gets no chance to clean up its temporary file.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself, round " << round;
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
        // Every entry other than the target is a leftover temporary. It must hold one whole
        // content, and it is removed so that the next round starts clean and is counted on its
        // own.
        for (const std::string& name : dir.Entries()) {
            if (name == "settings.ini") continue;
            const std::string left = ReadBytes(dir.File(name));
            EXPECT_TRUE(left == first || left == second) << "round " << round << ": " << name;
            fs::remove(dir.File(name));
            ++leftBehind;
        }
    }
    // With 150 rounds, integer division allows at most 7 leftovers in total.
    EXPECT_LE(leftBehind, kRounds / 20);
}

TEST(ReplaceFileContents, SymbolicLinksStayLinksToTheRewrittenFile) {
    const TempDir dir;
    fs::create_directory(dir.File("real"));
    fs::create_directory(dir.File("links"));
    const std::string file = dir.File("real/data.txt");
    WriteBytes(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    fs::create_symlink("../real/data.txt", dir.File("links/relative"));
    fs::create_symlink(file, dir.File("links/absolute"));
    fs::create_symlink("relative", dir.File("links/chain"));
    for (const char* link : {"links/relative", "links/absolute", "links/chain"}) {
        SCOPED_TRACE(link);
        // The link's own name is written as the contents, so each round's result differs from the
        // one before it.
        ASSERT_TRUE(ReplaceFileContents(dir.File(link), link));
        EXPECT_TRUE(fs::is_symlink(dir.File(link)));
        EXPECT_EQ(ReadBytes(file), link);
        // The mode of the target file, not of the link, must survive each replacement.
        EXPECT_EQ(ModeOf(file), 0600u);
    }
    // No temporary file left on either side.
    EXPECT_EQ(NamesIn(dir.File("real")), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(NamesIn(dir.File("links")), (std::vector<std::string>{"absolute", "chain", "relative"}));

    // A dangling link: the file it names is created and the link keeps pointing at it.
    fs::create_symlink("../real/later.txt", dir.File("links/dangling"));
    // The dangling link's target does not exist yet, so this call creates real/later.txt through
    // the link.
    ASSERT_TRUE(ReplaceFileContents(dir.File("links/dangling"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir.File("links/dangling")));
    EXPECT_EQ(ReadBytes(dir.File("real/later.txt")), "made");
}

TEST(ReplaceFileContents, RefusalsChangeNothing) {
    const TempDir dir;
    const std::string file = dir.File("file.txt");
    WriteBytes(file, "old");
    fs::create_directory(dir.File("sub"));
    fs::create_symlink("sub", dir.File("to_dir"));
    fs::create_symlink("loop_b", dir.File("loop_a"));
    fs::create_symlink("loop_a", dir.File("loop_b"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    // A snapshot taken before the calls. Each refusal must leave the entries, the empty
    // subdirectory and the regular file's bytes exactly as they were.
    const std::vector<std::string> entries = dir.Entries();
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"empty path", ""},
        {"trailing slash", file + "/"},
        {"a directory", dir.File("sub")},
        {"a link to a directory", dir.File("to_dir")},
        {"a loop of links", dir.File("loop_a")},
        {"a FIFO", dir.File("fifo")},
        {"a missing directory", dir.File("missing/file.txt")},
        {"a file as a directory", file + "/file.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReplaceFileContents(c.path, "new"));
        EXPECT_EQ(dir.Entries(), entries);
        EXPECT_TRUE(fs::is_empty(dir.File("sub")));
        EXPECT_EQ(ReadBytes(file), "old");
    }
}


// The streamed form: pieces appear in the target only at Commit, through a link as well; an
// uncommitted or failed replacement leaves the old file and no temporary file.
TEST(ReplacementFile, PutsThePiecesInPlaceOnlyAtCommit) {
    const TempDir dir;
    const std::string file = dir.File("out.txt");
    WriteBytes(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    fs::create_symlink("out.txt", dir.File("link"));
    {
        // Opened through a link. Ok reports whether the replacement could be set up. Pieces
        // written before Commit must not reach out.txt, as the next check shows.
        ReplacementFile replacement(dir.File("link"));
        ASSERT_TRUE(replacement.Ok());
        EXPECT_TRUE(replacement.Write("new "));
        EXPECT_TRUE(replacement.Write("contents"));
        EXPECT_EQ(ReadBytes(file), "old");
        ASSERT_TRUE(replacement.Commit());
        // After Commit, Write returns false, and the destructor at the end of the block leaves the
        // committed contents in place.
        EXPECT_FALSE(replacement.Write("more"));  // committed: nothing more goes anywhere
    }
    EXPECT_EQ(ReadBytes(file), "new contents");
    EXPECT_TRUE(fs::is_symlink(dir.File("link")));
    EXPECT_EQ(ModeOf(file), 0640u);

    {
        // Destroyed without Commit, so out.txt keeps "new contents".
        ReplacementFile abandoned(file);
        ASSERT_TRUE(abandoned.Write("never"));
    }
    // The && stops at a failed Write, so Commit runs only if the 1000 bytes got past the 500-byte
    // limit. Either way the lambda must report failure.
    EXPECT_FALSE(WithFileSizeLimit(500, [&] {
        ReplacementFile tooLong(file);
        return tooLong.Write(std::string(1000, 'x')) && tooLong.Commit();
    }));
    EXPECT_EQ(ReadBytes(file), "new contents");
    // Neither the abandoned nor the failed replacement left a temporary file.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link", "out.txt"}));

    // A directory cannot be replaced. Ok is false from the start, and Write and Commit both
    // refuse.
    ReplacementFile refused(dir.Path());
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(refused.Write("x"));
    EXPECT_FALSE(refused.Commit());
}

}  // namespace
}  // namespace filters::files
