#pragma once

#include "platform/Net.h"
#include "platform/Threads.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace AppTest
{

// A one-connection HTTP peer on the loopback address: it accepts one client,
// reads its request whole (headers and a Content-Length body), sends the
// reply parts one after another and closes. With `holdOpen` it answers
// nothing and keeps the connection until the test ends. With `waitForRelease`
// it sends its reply only after `Release()`, so a test can see the transfer
// still pending whatever the machine's speed.
class LoopbackServer
{
public:
    explicit LoopbackServer(std::vector<std::string> replyParts, bool holdOpen = false, bool waitForRelease = false)
        : mReplyParts(std::move(replyParts)), mHoldOpen(holdOpen), mReleased(!waitForRelease)
    {
        mListening = mListener.Listen();
        if (mListening)
            mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        mStop.store(true);
        if (mThread.joinable())
            mThread.join();
    }

    bool IsListening() const { return mListening; }
    void Release() { mReleased.store(true); }
    std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(mListener.Port()); }
    // The request as received; valid once the transfer has ended.
    std::string Request()
    {
        if (mThread.joinable())
            mThread.join();
        return mRequest;
    }

private:
    void Serve()
    {
        Platform::TcpSocket connection;
        if (!mListener.Accept(connection, 5000))
            return;
        ReadRequest(connection);
        if (mHoldOpen)
        {
            while (!mStop.load())
                Platform::SleepMs(5);
            return;
        }
        while (!mReleased.load() && !mStop.load())
            Platform::SleepMs(1);
        for (const std::string& part : mReplyParts)
        {
            std::size_t done = 0;
            while (done < part.size())
            {
                const long sent = connection.Send(part.data() + done, part.size() - done);
                if (sent <= 0)
                    return;
                done += std::size_t(sent);
            }
            // The client sees the parts arrive apart.
            Platform::SleepMs(10);
        }
    }

    void ReadRequest(Platform::TcpSocket& connection)
    {
        char chunk[512];
        for (;;)
        {
            const std::size_t headerEnd = mRequest.find("\r\n\r\n");
            if (headerEnd != std::string::npos)
            {
                const std::size_t length = mRequest.find("Content-Length: ");
                const std::size_t body = length != std::string::npos && length < headerEnd
                                             ? std::size_t(std::atoi(mRequest.c_str() + length + 16))
                                             : 0;
                if (mRequest.size() >= headerEnd + 4 + body)
                    return;
            }
            const long got = connection.Receive(chunk, sizeof chunk);
            if (got <= 0)
                return;
            mRequest.append(chunk, std::size_t(got));
        }
    }

    Platform::TcpListener mListener;
    std::vector<std::string> mReplyParts;
    bool mHoldOpen;
    bool mListening = false;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mReleased;
    std::string mRequest;
    std::thread mThread;
};

} // namespace AppTest
