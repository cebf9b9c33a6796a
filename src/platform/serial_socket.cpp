/*
 * Carries the serial byte stream over one TCP connection. Opening parses the device string,
 * resolves it and tries the addresses in turn until one connects (peer_) or listens (listener_);
 * -1 marks either as absent. Reads and writes first go through takePeer, so a listening port
 * accepts its peer during the program's own polling. A lost peer is closed while the listener
 * stays; a connecting port then needs another open.
 */
#include "platform/serial_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace kelpo {

namespace {

constexpr const char* CONNECT_PREFIX = "tcp:";
constexpr const char* LISTEN_PREFIX = "tcp-listen:";
// Applies to each address tried, not to the whole open.
constexpr int CONNECT_WAIT_MS = 3000;

// "HOST:PORT" or, where a host may be left out, "PORT"; false when there is no port.
bool splitAddress(const std::string& rest, bool hostOptional, std::string& host,
                  std::string& port) {
    // The last colon parts host from port: "[::1]:5000" gives "[::1]", whose brackets come off
    // below, and 5000.
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos) {
        if (!hostOptional) return false;
        host.clear();
        port = rest;
    } else {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (host.size() > 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        // A colon needs a host before it even where the host is optional: "5000" passes, ":5000"
        // fails.
        if (host.empty()) return false;
    }
    // Five characters at most keep strtol from overflowing; the digit check refuses the signs and
    // spaces it would accept.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    const long n = std::strtol(port.c_str(), nullptr, 10);
    return n >= 1 && n <= 65535;
}

void nonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Bytes go out one at a time; without this TCP may hold one back until the previous one is
// acknowledged.
void noDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

bool SocketSerialPort::understands(const std::string& device) {
    return device.starts_with(CONNECT_PREFIX) || device.starts_with(LISTEN_PREFIX);
}

bool SocketSerialPort::open(int divisor) {
    error_.clear();
    if (divisor <= 0) {
        error_ = "no such speed";
        return false;
    }
    // A listener without a peer counts as open too. A bad divisor has already failed above,
    // leaving an open port as it was.
    if (peer_ >= 0 || listener_ >= 0) return true;
    if (!understands(device_)) {
        error_ = "not a network address";
        return false;
    }
    const bool listening = device_.starts_with(LISTEN_PREFIX);
    const std::string rest =
        device_.substr(std::strlen(listening ? LISTEN_PREFIX : CONNECT_PREFIX));
    std::string host, port;
    if (!splitAddress(rest, listening, host, port)) {
        error_ = "not an address: tcp:HOST:PORT or tcp-listen:[HOST:]PORT";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With a null host this yields the wildcard address, so the listener is reachable on all
    // interfaces.
    if (listening) hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (const int e =
            getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found);
        e != 0) {
        error_ = gai_strerror(e);
        return false;
    }
    error_ = "no address";
    for (addrinfo* a = found; a && peer_ < 0 && listener_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error_ = std::strerror(errno);
            continue;
        }
        if (listening) {
            const int one = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1) == 0) {
                nonBlocking(fd);
                listener_ = fd;
                break;
            }
        } else {
            nonBlocking(fd);
            int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
            if (r != 0 && errno == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                // Stays ETIMEDOUT if the poll runs out. POLLOUT is raised for a failed connect as
                // well, so SO_ERROR decides.
                int err = ETIMEDOUT;
                if (::poll(&p, 1, CONNECT_WAIT_MS) == 1) {
                    socklen_t len = sizeof err;
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                }
                errno = err;
                r = err == 0 ? 0 : -1;
            }
            if (r == 0) {
                noDelay(fd);
                peer_ = fd;
                break;
            }
        }
        // Read before close, which may change errno.
        error_ = std::strerror(errno);
        ::close(fd);
    }
    freeaddrinfo(found);
    if (peer_ < 0 && listener_ < 0) return false;
    error_.clear();
    return true;
}

void SocketSerialPort::close() {
    dropPeer();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void SocketSerialPort::dropPeer() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
}

bool SocketSerialPort::takePeer() {
    if (peer_ >= 0) return true;
    if (listener_ < 0) return false;
    // On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so it is asked
    // for here.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return false;
    noDelay(fd);
    peer_ = fd;
    return true;
}

int SocketSerialPort::readByte() {
    if (!takePeer()) return -1;
    unsigned char b;
    const ssize_t n = ::recv(peer_, &b, 1, 0);
    if (n == 1) return b;
    // The peer went away: the link is silent (a listening port waits for the next peer).
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) dropPeer();
    return -1;
}

bool SocketSerialPort::writeByte(uint8_t byte) {
    if (!takePeer()) return false;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(SERIAL_SEND_WAIT_MS);
    for (;;) {
        // Without MSG_NOSIGNAL a closed connection would raise SIGPIPE, which by default ends the
        // program.
        const ssize_t n = ::send(peer_, &byte, 1, MSG_NOSIGNAL);
        if (n == 1) return true;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            dropPeer();
            return false;
        }
        // Tested after the send, so at least one try is made; a timeout loses the byte but keeps
        // the peer.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd p{peer_, POLLOUT, 0};
        // An error or hangup makes poll return at once without POLLOUT; the sleep keeps the loop
        // from spinning.
        if (::poll(&p, 1, 50) != 0 && (p.revents & POLLOUT) == 0) usleep(10000);
    }
}

}  // namespace kelpo
