/*
 * Decides whether a GUI platform is reachable by probing its server's socket directly.
 * DisplayUsable follows QT_QPA_PLATFORM first: xcb probes the X display named in DISPLAY, wayland
 * probes the compositor's socket, and any other platform passes. Without that variable, a Wayland
 * session with a reachable compositor and an installed Wayland plugin counts; otherwise the X
 * display is probed. Each probe opens a non-blocking stream socket, waits at most a second for the
 * connection and closes the socket.
 */
#include "ui/display_check.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <QDir>
#include <QLibraryInfo>

namespace filters::ui {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Connects a non-blocking socket and waits at most one second for the server to accept.
bool Connects(int family, const sockaddr* address, socklen_t length) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // A connect can complete at once. Otherwise EINPROGRESS marks it as pending, and only a
    // POLLOUT within the timeout together with a zero SO_ERROR counts as accepted.
    bool accepted = ::connect(fd, address, length) == 0;
    if (!accepted && errno == EINPROGRESS) {
        pollfd waiter{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        accepted = ::poll(&waiter, 1, 1000) == 1 &&
                   ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return accepted;
}

// path: a file-system socket; a leading '@' names an abstract one.
bool LocalSocketAccepts(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    // The length covers the family plus the name bytes. For an abstract name the '@' is
    // overwritten by the leading zero byte, and no terminator is counted.
    socklen_t length = sizeof(sa_family_t) + path.size();
    if (path[0] == '@') {
        address.sun_path[0] = '\0';
    } else {
        length += 1;  // the terminating zero
    }
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpAccepts(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port is passed as decimal text. Each resolved address is then tried in turn until one
    // accepts.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool accepted = false;
    for (addrinfo* a = found; a != nullptr && !accepted; a = a->ai_next)
        accepted = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return accepted;
}

// DISPLAY is "[host]:number[.screen]"; a local display listens on /tmp/.X11-unix/X<number>.
bool XDisplayAccepts() {
    const std::string display = Env("DISPLAY");
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    // For "localhost:10.0" the host is "localhost" and the number is "10". Allowing at most five
    // digits keeps the later stoi within int.
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.size() > 5 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        // The X socket can exist as a file or as an abstract name with the same path, so both are
        // tried.
        return LocalSocketAccepts(socket) || LocalSocketAccepts("@" + socket);
    }
    if (host.front() == '/') return LocalSocketAccepts(display.substr(0, colon));  // launchd-style path
    // A remote display listens on TCP port 6000 plus its display number, so ":2" on a host uses
    // port 6002.
    return TcpAccepts(host, 6000 + std::stoi(number));
}

bool WaylandAccepts() {
    const std::string name = Env("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    if (name.front() == '/') return LocalSocketAccepts(name);
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    // A relative name is resolved inside XDG_RUNTIME_DIR; without that directory the probe fails.
    return !runtime.empty() && LocalSocketAccepts(runtime + "/" + name);
}

// Qt turns to Wayland only in a Wayland session and with its Wayland platform plugin installed;
// otherwise it opens the X display.
bool WaylandSessionUsable() {
    if (Env("XDG_SESSION_TYPE") != "wayland" || !WaylandAccepts()) return false;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

}  // namespace

bool DisplayUsable() {
    const std::string platform = Env("QT_QPA_PLATFORM");
    if (!platform.empty()) {
        // "xcb", "wayland;xcb", "offscreen:fontengine=freetype": the name before any option.
        const std::string first = platform.substr(0, platform.find_first_of(":;"));
        if (first == "xcb") return XDisplayAccepts();
        if (first.rfind("wayland", 0) == 0) return WaylandAccepts();
        // Platforms other than xcb and wayland are taken to need no server.
        return true;
    }
    return WaylandSessionUsable() || XDisplayAccepts();
}

}  // namespace filters::ui
