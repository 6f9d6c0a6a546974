/*
 * Checks address parsing and one TCP conversation over loopback, with both ends held by the same
 * thread. That works because connecting does not block: the client starts, the listener accepts,
 * and only then does the client wait for its connection to complete.
 */
#include "platform/Net.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

TEST(NetTest, DottedAddressesNeedNoLookUp)
{
    Platform::Ipv4Address address = 0;
    ASSERT_TRUE(Platform::ResolveHostIpv4("127.0.0.1", address));
    // The address is kept in network byte order, so its first byte in memory is 127 on any
    // machine.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    EXPECT_EQ(bytes[0], 127);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_FALSE(Platform::ResolveHostIpv4("", address));
}

TEST(NetTest, LoopbackExchangeAndAClosedPeer)
{
    Platform::TcpListener listener;
    ASSERT_TRUE(listener.Listen());
    Platform::TcpSocket client;
    ASSERT_TRUE(client.Open());
    Platform::Ipv4Address address = 0;
    ASSERT_TRUE(Platform::ResolveHostIpv4("127.0.0.1", address));
    // The connection may be complete or still under way here; only a failure is wrong.
    const auto connect = client.StartConnect(address, listener.Port());
    ASSERT_NE(connect, Platform::TcpSocket::ConnectResult::Failed);
    Platform::TcpSocket server;
    ASSERT_TRUE(listener.Accept(server, 2000));
    ASSERT_EQ(client.Wait(false, true, 2000), Platform::TcpSocket::WaitResult::Ready);
    EXPECT_EQ(client.ConnectError(), 0);

    // Nothing to read yet: a non-blocking receive says so.
    char buffer[8];
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), Platform::TcpSocket::kWouldBlock);
    EXPECT_EQ(client.Wait(true, false, 10), Platform::TcpSocket::WaitResult::Timeout);

    EXPECT_EQ(client.Send("ping", 4), 4);
    EXPECT_EQ(server.Receive(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");

    // The peer goes: the client reads the end, and sending fails without a
    // signal that would end the process.
    server.Close();
    ASSERT_EQ(client.Wait(true, false, 2000), Platform::TcpSocket::WaitResult::Ready);
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), 0);
    long result = 0;
    // The first sends after the peer has closed may still succeed, since the kernel just queues
    // the bytes, so sending is repeated until it fails.
    for (int i = 0; i < 50 && result >= 0; ++i)
        result = client.Send("data", 4);
    EXPECT_EQ(result, -1);
}

} // namespace
