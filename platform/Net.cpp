/*
 * Wraps IPv4 name lookup and TCP sockets over the POSIX calls, turning errno into small result
 * codes. A client opens a socket, starts the connection, waits for writing while it is in progress
 * and asks ConnectError for the outcome before moving data. The listener offers a loopback port
 * and hands an accepted descriptor to a TcpSocket, which then owns it. A handle of -1 means closed
 * throughout.
 */
#include "platform/Net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform
{

bool ResolveHostIpv4(const std::string& host, Ipv4Address& out)
{
    in_addr dotted{};
    // Takes only the full four-part form; the result is already in network byte order.
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1)
    {
        out = dotted.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type keeps the same address from being listed once per type. The lookup itself
    // blocks the calling thread.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
    {
        return false;
    }
    bool ok = false;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr)
        {
            out = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            ok = true;
            break;
        }
    }
    ::freeaddrinfo(found);
    return ok;
}

bool TcpSocket::Open()
{
    // Reopening would otherwise leak the earlier descriptor.
    Close();
    mHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    return mHandle >= 0;
}

void TcpSocket::Close()
{
    if (mHandle >= 0)
    {
        ::close(mHandle);
        mHandle = -1;
    }
}

TcpSocket::ConnectResult TcpSocket::StartConnect(Ipv4Address address, std::uint16_t port)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (::connect(mHandle, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
    {
        return ConnectResult::Connected;
    }
    // A non-blocking connect normally ends here with EINPROGRESS, which is no failure.
    return errno == EINPROGRESS ? ConnectResult::InProgress : ConnectResult::Failed;
}

int TcpSocket::ConnectError() const
{
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so the reason can be fetched once. A refused connection
    // gives ECONNREFUSED.
    if (::getsockopt(mHandle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
    {
        return errno;
    }
    return error;
}

TcpSocket::WaitResult TcpSocket::Wait(bool forReading, bool forWriting, int timeoutMs) const
{
    pollfd entry{};
    entry.fd = mHandle;
    entry.events = static_cast<short>((forReading ? POLLIN : 0) | (forWriting ? POLLOUT : 0));
    const int count = ::poll(&entry, 1, timeoutMs);
    if (count < 0)
    {
        // A signal can end the wait early; it is reported as a timeout, so the caller may come
        // back before timeoutMs has passed.
        return errno == EINTR ? WaitResult::Timeout : WaitResult::Error;
    }
    if (count == 0)
    {
        return WaitResult::Timeout;
    }
    // Tested before readiness, because poll can report an error together with readable or
    // writable.
    if ((entry.revents & (POLLERR | POLLNVAL)) != 0)
    {
        return WaitResult::Error;
    }
    // A peer that hung up reads as ready: the next receive sees the end.
    if ((entry.revents & (POLLIN | POLLOUT | POLLHUP)) != 0)
    {
        return WaitResult::Ready;
    }
    return WaitResult::Timeout;
}

long TcpSocket::Send(const void* bytes, std::size_t count)
{
    ssize_t sent;
    do
    {
        // May take only part of the bytes; the caller sends the rest from the returned count on.
        sent = ::send(mHandle, bytes, count, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0)
    {
        return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : -1;
    }
    return static_cast<long>(sent);
}

long TcpSocket::Receive(void* bytes, std::size_t count)
{
    ssize_t got;
    do
    {
        // Ask for at least one byte: a count of 0 also returns 0, which reads as a closed peer.
        got = ::recv(mHandle, bytes, count, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
    {
        return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : -1;
    }
    return static_cast<long>(got);
}

bool TcpListener::Listen()
{
    Close();
    mHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (mHandle < 0)
    {
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below overwrites `local` with the port it took.
    local.sin_port = 0;
    socklen_t length = sizeof local;
    if (::bind(mHandle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(mHandle, 4) != 0 ||
        ::getsockname(mHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        Close();
        return false;
    }
    mPort = ntohs(local.sin_port);
    return true;
}

bool TcpListener::Accept(TcpSocket& connection, int timeoutMs)
{
    if (mHandle < 0)
    {
        return false;
    }
    pollfd entry{};
    entry.fd = mHandle;
    entry.events = POLLIN;
    // A timeout, a signal and an error all give false and leave `connection` as it was.
    if (::poll(&entry, 1, timeoutMs) <= 0)
    {
        return false;
    }
    // Without SOCK_NONBLOCK, Send and Receive on this connection wait instead of returning
    // kWouldBlock.
    const int accepted = ::accept4(mHandle, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0)
    {
        return false;
    }
    // The old connection is dropped only once a new one is in hand.
    connection.Close();
    connection.mHandle = accepted;
    return true;
}

void TcpListener::Close()
{
    if (mHandle >= 0)
    {
        ::close(mHandle);
        mHandle = -1;
    }
    mPort = 0;
}

} // namespace Platform
