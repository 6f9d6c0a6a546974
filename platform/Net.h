#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform
{

// An IPv4 address in network byte order, as inet_addr gives it.
using Ipv4Address = std::uint32_t;

// A dotted address is taken as it stands; any other text is looked up by
// name and its first IPv4 address taken. False when neither gives one.
bool ResolveHostIpv4(const std::string& host, Ipv4Address& out);

// One non-blocking TCP stream socket. Sending never raises SIGPIPE on a
// connection the peer has closed: the send fails instead.
class TcpSocket
{
public:
    enum class ConnectResult
    {
        Connected,  // connected at once (a loopback peer may do that)
        InProgress, // wait for writing, then ask ConnectError
        Failed
    };
    enum class WaitResult
    {
        Ready,   // readable or writable as asked (a closed peer reads as ready)
        Timeout, // nothing happened within the time
        Error    // the wait failed or the socket has a pending error
    };

    TcpSocket() = default;
    ~TcpSocket() { Close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Creates the socket in non-blocking mode; false when the system refuses.
    bool Open();
    bool IsOpen() const { return mHandle >= 0; }
    void Close();

    ConnectResult StartConnect(Ipv4Address address, std::uint16_t port);
    // The error a connection that was in progress ended with; 0 when it is up.
    int ConnectError() const;
    WaitResult Wait(bool forReading, bool forWriting, int timeoutMs) const;
    static constexpr long kWouldBlock = -2;
    // Bytes sent or received; 0 from Receive means the peer closed the
    // connection, kWouldBlock that nothing can move now, -1 an error.
    long Send(const void* bytes, std::size_t count);
    long Receive(void* bytes, std::size_t count);

private:
    friend class TcpListener;
    int mHandle = -1;
};

// A listening TCP socket bound to the loopback address on a port the system
// picks: the local end for peers in the same process (tests, local tools).
class TcpListener
{
public:
    TcpListener() = default;
    ~TcpListener() { Close(); }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    bool Listen();
    std::uint16_t Port() const { return mPort; }
    // Waits up to `timeoutMs` for a peer; the accepted connection is blocking.
    bool Accept(TcpSocket& connection, int timeoutMs);
    void Close();

private:
    int mHandle = -1;
    std::uint16_t mPort = 0;
};

} // namespace Platform
