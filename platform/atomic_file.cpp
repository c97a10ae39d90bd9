#include "platform/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace filters::files {
namespace {

// The most links followed before the path counts as a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;

// Everything up to and including the last '/', or "" for a name in the working directory.
std::string DirectoryPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

enum class TargetKind { kRegular, kMissing, kRefused };

// Follows the symbolic links at the end of path, leaving in path the name the new file goes to and
// in st the status of the file there (when it exists). A relative link is relative to its own
// directory.
TargetKind ResolveTarget(std::string& path, struct stat& st) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? TargetKind::kMissing : TargetKind::kRefused;
        if (S_ISREG(st.st_mode)) return TargetKind::kRegular;
        if (!S_ISLNK(st.st_mode)) return TargetKind::kRefused;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return TargetKind::kRefused;
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : DirectoryPrefix(path) + link;
    }
    return TargetKind::kRefused;
}

// The process's file-creation mask, read from /proc so that no other thread ever sees it changed
// (umask() can only read it by setting it). nullopt when /proc does not tell.
std::optional<mode_t> CurrentUmask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[1024];  // "Umask:" is among the first few lines
    std::size_t got = 0;
    for (ssize_t n = 0; got < sizeof buffer; got += static_cast<std::size_t>(n)) {
        n = ::read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) n = 0;
        else if (n <= 0) break;
    }
    ::close(fd);
    const std::string_view status(buffer, got);
    constexpr std::string_view kField = "\nUmask:";
    std::size_t pos = status.find(kField);
    if (pos == std::string_view::npos) return std::nullopt;
    pos += kField.size();
    while (pos < status.size() && (status[pos] == ' ' || status[pos] == '\t')) ++pos;
    mode_t mask = 0;
    std::size_t digits = 0;
    for (; pos < status.size() && status[pos] >= '0' && status[pos] <= '7'; ++pos, ++digits)
        mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(status[pos] - '0'));
    if (digits == 0 || digits > 4) return std::nullopt;
    return mask;
}

// The temporary file. Where the file system offers unnamed files (O_TMPFILE) it has no name until
// it is complete and synced; it is then linked in under a temporary name and at once renamed over
// the target, so a process killed while saving leaves nothing behind but in the instant between
// those two calls. Elsewhere it is a uniquely named file from the start. Either way it is removed
// when it goes out of scope unless it has been renamed into place.
class TemporaryFile {
public:
    enum class Kind { kUnnamed, kNamed };

    TemporaryFile(const std::string& target, Kind kind) {
        const std::size_t slash = target.rfind('/');
        const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        // Short enough that the name stays within the file system's limit.
        m_name = DirectoryPrefix(target) + "." + base.substr(0, 64) + ".tmp" + "XXXXXX";
        if (kind == Kind::kUnnamed) {
            const std::string directory = DirectoryPrefix(target);
            m_fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            m_unnamed = m_fd >= 0;
        } else {
            m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
            m_onDisk = m_fd >= 0;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (m_onDisk) ::unlink(m_name.c_str());
    }

    int Fd() const { return m_fd; }

    bool WriteAll(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // A file system that cannot sync (EINVAL) has nothing more to write out.
    bool Sync() const { return ::fsync(m_fd) == 0 || errno == EINVAL; }

    // An unnamed file gets its temporary name: false when it cannot be linked in (no /proc and no
    // privilege to link a descriptor), which the caller answers with a named file.
    bool GiveName() {
        if (!m_unnamed) return true;
        const std::string fdPath = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            FillRandomSuffix();
            // Linking the descriptor itself needs privilege; through /proc it needs none.
            if (::linkat(m_fd, "", AT_FDCWD, m_name.c_str(), AT_EMPTY_PATH) == 0 ||
                ::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, m_name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_onDisk = true;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    // Closing can report a delayed write error, so it is checked before the rename.
    bool Close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

    bool RenameTo(const std::string& target) {
        if (::rename(m_name.c_str(), target.c_str()) != 0) return false;
        m_onDisk = false;  // it is the target now
        return true;
    }

private:
    // The six X at the end of the name, as mkostemp would choose them.
    void FillRandomSuffix() {
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        unsigned char random[6] = {};
        if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
            const auto seed = static_cast<unsigned long long>(::getpid()) * 2654435761ull + ++m_attempts;
            for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (8 * i));
        }
        for (std::size_t i = 0; i < sizeof random; ++i)
            m_name[m_name.size() - sizeof random + i] = kLetters[random[i] % (sizeof kLetters - 1)];
    }

    std::string m_name;
    int m_fd = -1;
    bool m_unnamed = false;
    bool m_onDisk = false;
    unsigned m_attempts = 0;
};

// The rename is durable only once the directory entry is on disk; a failure here cannot undo it.
void SyncDirectory(const std::string& target) {
    const std::string prefix = DirectoryPrefix(target);
    const int fd = ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class Outcome { kDone, kFailed, kNoUnnamedFile };

// Puts the written temporary file in place of target. The mode is set after writing, since a write
// by an unprivileged process clears the set-user-ID and set-group-ID bits; a change of owner clears
// them too, so it comes first. Then the file is synced, named (an unnamed one) and renamed.
Outcome PutInPlace(TemporaryFile& temp, const std::string& target, TargetKind kind,
                   const struct stat& existing) {
    if (kind == TargetKind::kRegular) {
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
            (void)!::fchown(temp.Fd(), existing.st_uid, existing.st_gid);  // only where allowed
        if (::fchmod(temp.Fd(), existing.st_mode & 07777) != 0) return Outcome::kFailed;
    } else if (const std::optional<mode_t> mask = CurrentUmask()) {
        if (::fchmod(temp.Fd(), 0666 & ~*mask) != 0) return Outcome::kFailed;
    }
    if (!temp.Sync()) return Outcome::kFailed;
    if (!temp.GiveName()) return Outcome::kNoUnnamedFile;
    if (!temp.Close() || !temp.RenameTo(target)) return Outcome::kFailed;
    SyncDirectory(target);
    return Outcome::kDone;
}

Outcome WriteThrough(TemporaryFile::Kind how, const std::string& target, TargetKind kind,
                     const struct stat& existing, std::string_view bytes) {
    TemporaryFile temp(target, how);
    if (temp.Fd() < 0) return how == TemporaryFile::Kind::kUnnamed ? Outcome::kNoUnnamedFile : Outcome::kFailed;
    if (!temp.WriteAll(bytes)) return Outcome::kFailed;
    return PutInPlace(temp, target, kind, existing);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    try {
        if (path.empty() || path.back() == '/') return false;
        std::string target = path;
        struct stat existing {};
        const TargetKind kind = ResolveTarget(target, existing);
        if (kind == TargetKind::kRefused) return false;
        Outcome outcome = WriteThrough(TemporaryFile::Kind::kUnnamed, target, kind, existing, bytes);
        if (outcome == Outcome::kNoUnnamedFile)
            outcome = WriteThrough(TemporaryFile::Kind::kNamed, target, kind, existing, bytes);
        return outcome == Outcome::kDone;
    } catch (...) {  // memory for the names ran out
        return false;
    }
}

struct ReplacementFile::State {
    std::string target;
    TargetKind kind = TargetKind::kMissing;
    struct stat existing {};
    std::unique_ptr<TemporaryFile> temp;
    bool written = true;
};

ReplacementFile::ReplacementFile(const std::string& path) {
    try {
        if (path.empty() || path.back() == '/') return;
        auto state = std::make_unique<State>();
        state->target = path;
        state->kind = ResolveTarget(state->target, state->existing);
        if (state->kind == TargetKind::kRefused) return;
        state->temp = std::make_unique<TemporaryFile>(state->target, TemporaryFile::Kind::kUnnamed);
        if (state->temp->Fd() < 0)
            state->temp = std::make_unique<TemporaryFile>(state->target, TemporaryFile::Kind::kNamed);
        if (state->temp->Fd() < 0) return;
        m_state = std::move(state);
    } catch (...) {  // memory for the names ran out
        m_state.reset();
    }
}

ReplacementFile::~ReplacementFile() = default;

bool ReplacementFile::Ok() const { return m_state != nullptr && m_state->written; }

bool ReplacementFile::Write(std::string_view bytes) {
    if (!Ok()) return false;
    m_state->written = m_state->temp->WriteAll(bytes);
    return m_state->written;
}

bool ReplacementFile::Commit() {
    if (!Ok()) return false;
    bool done = false;
    try {
        done = PutInPlace(*m_state->temp, m_state->target, m_state->kind, m_state->existing) ==
               Outcome::kDone;
    } catch (...) {  // memory for the directory's name ran out
    }
    m_state.reset();  // removes the temporary file when it was not renamed
    return done;
}

}  // namespace filters::files
