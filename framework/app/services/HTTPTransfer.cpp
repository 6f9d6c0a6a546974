/*
 * Runs one HTTP GET or POST at a time on a worker thread and gathers the reply body. A request
 * call resets the object, splits the URL, builds the request text and starts the worker, which
 * connects, sends and parses the reply. The two threads share atomic flags and the result code,
 * while the body is guarded by mContentMutex. The caller polls for the result or waits for the
 * end. With a transfer demo, polling also records results, or during playback supplies them in
 * place of the worker.
 */
#include "framework/app/services/HTTPTransfer.h"

#include "framework/app/services/TransferDemo.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"

#include "platform/Net.h"
#include "platform/Threads.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Plox
{
namespace
{

// Demos look results up by these ids, so playback must create and start transfers in the recorded
// order. The constructor, Reset and PrepareTransfer each take one: the first Get on the program's
// first transfer runs under id 3.
std::atomic<int> gNextTransferId{1};

int TakeTransferId()
{
    return gNextTransferId.fetch_add(1);
}

constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible; zorvik)\r\n";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::string ResolveUrl(const std::string& baseUrl, const std::string& url)
{
    if (StartsWith(url, "http://"))
    {
        return url;
    }
    if (StartsWith(url, "/"))
    {
        const std::size_t slash = baseUrl.size() > 7 ? baseUrl.find('/', 7) : std::string::npos;
        return (slash == std::string::npos ? baseUrl : baseUrl.substr(0, slash)) + url;
    }
    const std::size_t last = baseUrl.rfind('/');
    if (last != std::string::npos && last >= 7)
    {
        return baseUrl.substr(0, last + 1) + url;
    }
    return baseUrl + "/" + url;
}

bool StringToIntStrict(const std::string& text, int& out)
{
    return WideStringToIntStrict(std::wstring(text.begin(), text.end()), out);
}

HTTPTransfer::HTTPTransfer() : mTransferId(TakeTransferId()), mSocket(std::make_unique<Platform::TcpSocket>())
{
}

HTTPTransfer::~HTTPTransfer()
{
    // The flags must be set before the join, or it would wait for the whole transfer. The join
    // itself is needed because the worker uses this object, and destroying a joinable std::thread
    // ends the program.
    Abort();
    JoinWorker();
}

void HTTPTransfer::JoinWorker()
{
    // Not joinable when no worker was started, as in demo playback, or when it was joined before.
    if (mWorker.joinable())
    {
        mWorker.join();
    }
}

void HTTPTransfer::Get(const std::string& url)
{
    mSpecifiedBaseUrl.clear();
    mSpecifiedUrl = url;
    PrepareTransfer(url);
    StartGet();
}

void HTTPTransfer::Get(const std::string& baseUrl, const std::string& url)
{
    mSpecifiedBaseUrl = baseUrl;
    mSpecifiedUrl = url;
    PrepareTransfer(ResolveUrl(baseUrl, url));
    StartGet();
}

void HTTPTransfer::Post(const std::string& url, const std::string& parameters)
{
    mSpecifiedBaseUrl.clear();
    mSpecifiedUrl = url;
    PrepareTransfer(url);
    StartPost(parameters);
}

void HTTPTransfer::Post(const std::string& baseUrl, const std::string& url, const std::string& parameters)
{
    mSpecifiedBaseUrl = baseUrl;
    mSpecifiedUrl = url;
    PrepareTransfer(ResolveUrl(baseUrl, url));
    StartPost(parameters);
}

void HTTPTransfer::StartRequest(const std::string& url, const std::string& request)
{
    mSpecifiedBaseUrl.clear();
    mSpecifiedUrl.clear();
    PrepareTransfer(url);
    // Set after PrepareTransfer, whose Reset clears mRequest. The URL supplies only the host and
    // port to connect to; the request text is sent as given.
    mRequest = request;
    StartTransfer();
}

void HTTPTransfer::Reset()
{
    // A worker that has finished stays joinable until joined, and assigning a new thread over it
    // would end the program, so both conditions are tested.
    if (mThreadRunning.load() || mWorker.joinable())
    {
        Abort();
        JoinWorker();
    }
    mBusy.store(false);
    mTransferId = TakeTransferId();
    mResult.store(kResultIdle);
    mLastDemoResult = kResultIdle;
    {
        std::lock_guard lock(mContentMutex);
        mContent.clear();
    }
    // Cleared only after the join; earlier, a worker still running could miss the abort and carry
    // on.
    mExiting.store(false);
    mAborted.store(false);
    mUrl.clear();
    mRequest.clear();
    mPath.clear();
}

void HTTPTransfer::PrepareTransfer(const std::string& url)
{
    Reset();
    // Each prepared transfer takes a second id.
    mTransferId = TakeTransferId();
    mUrl = url;
    mExiting.store(false);
    mAborted.store(false);
    mResult.store(kResultPending);
    {
        std::lock_guard lock(mContentMutex);
        mContent.clear();
    }
    mContentLength.store(0);
    mPort = 80;
    mProtocol.clear();

    std::size_t hostStart = 0;
    const std::size_t scheme = url.find("//");
    if (scheme != std::string::npos)
    {
        mProtocol = scheme > 0 ? url.substr(0, scheme - 1) : std::string();
        hostStart = scheme + 2;
    }
    const std::size_t slash = url.find('/', hostStart);
    if (slash == std::string::npos)
    {
        mHost = url.substr(hostStart);
        mPath = "/";
    }
    else
    {
        mHost = url.substr(hostStart, slash - hostStart);
        mPath = url.substr(slash);
    }
    const std::size_t colon = mHost.find(':');
    if (colon != std::string::npos)
    {
        mPort = std::atoi(mHost.c_str() + colon + 1);
        mHost.resize(colon);
    }
}

void HTTPTransfer::StartGet()
{
    // HTTP/1.0 with "Connection: close" lets ReceiveReply take the closing of the connection as
    // the end of a body that has no stated length.
    mRequest =
        "GET " + mPath + " HTTP/1.0\r\n" + kUserAgent + "Host: " + mHost + "\r\nConnection: close\r\n\r\n";
    StartTransfer();
}

void HTTPTransfer::StartPost(const std::string& parameters)
{
    // The parameters go out unchanged, so the caller must pass them already form-encoded;
    // Content-Length is their size in bytes.
    mRequest = "POST " + mPath + " HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
               kUserAgent + "Host: " + mHost + "\r\nContent-Length: " + std::to_string(parameters.size()) +
               "\r\nConnection: close\r\n\r\n" + parameters;
    StartTransfer();
}

void HTTPTransfer::StartTransfer()
{
    // Set before the thread starts, so a WaitFinished right after the call does not return early.
    // In playback it stays set until PollTransfer reads a final result.
    mBusy.store(true);
    TransferDemo* demo = GetTransferDemo();
    if (demo != nullptr && demo->IsPlaying())
    {
        // The result comes from the demo.
        return;
    }
    mThreadRunning.store(true);
    mWorker = std::thread([this] { DoTransfer(); });
}

void HTTPTransfer::Finish(int code)
{
    // The code is stored before the flag, so whoever sees mExiting finds the result in place. A
    // later call overwrites an earlier code.
    mResult.store(code);
    mExiting.store(true);
}

// Only raises the flags and returns at once; the worker notices them, closes the socket and sets
// kResultAborted itself.
bool HTTPTransfer::Abort()
{
    mAborted.store(true);
    mExiting.store(true);
    return true;
}

// Waits in slices of 100 ms so that an abort is noticed between them. True means ready or exiting,
// so callers test mExiting again; false means a socket error, already reported through Finish.
bool HTTPTransfer::WaitSocket(bool forReading, bool forWriting)
{
    while (!mExiting.load())
    {
        switch (mSocket->Wait(forReading, forWriting, 100))
        {
        case Platform::TcpSocket::WaitResult::Ready:
            return true;
        case Platform::TcpSocket::WaitResult::Error:
            Finish(kResultSocketError);
            return false;
        case Platform::TcpSocket::WaitResult::Timeout:
            break;
        }
    }
    return true;
}

void HTTPTransfer::DoTransfer()
{
    Platform::TcpSocket& socket = *mSocket;
    if (!socket.Open())
    {
        // Finish sets mExiting, which makes the steps below fall through to the closing part.
        Finish(kResultSocketError);
    }
    Platform::Ipv4Address address = 0;
    if (mExiting.load())
    {
        // Nothing to do.
    }
    else if (!Platform::ResolveHostIpv4(mHost, address))
    {
        Finish(kResultNoHost);
    }
    else
    {
        const auto connect = socket.StartConnect(address, static_cast<std::uint16_t>(mPort));
        bool connected = connect == Platform::TcpSocket::ConnectResult::Connected;
        if (connect == Platform::TcpSocket::ConnectResult::InProgress)
        {
            // A refused connection shows as a pending socket error.
            connected = WaitSocket(false, true) && (mExiting.load() || socket.ConnectError() == 0);
        }
        if (!connected)
        {
            Finish(kResultConnectFailed);
        }
        // Send may take only part of the data. The sent bytes are cut from the front, so mRequest
        // holds what is left, and kWouldBlock just leads to another wait.
        while (!mRequest.empty() && !mExiting.load())
        {
            if (!WaitSocket(false, true) || mExiting.load())
            {
                break;
            }
            const long sent = socket.Send(mRequest.data(), mRequest.size());
            if (sent > 0)
            {
                mRequest.erase(0, static_cast<std::size_t>(sent));
            }
            else if (sent != Platform::TcpSocket::kWouldBlock)
            {
                Finish(kResultSendFailed);
            }
        }
        if (!mExiting.load())
        {
            ReceiveReply();
        }
    }
    socket.Close();
    // An abort replaces the code a step may have set. Otherwise only a result still pending
    // becomes kResultDone, so an earlier error survives.
    if (mAborted.load())
    {
        Finish(kResultAborted);
    }
    else
    {
        int pending = kResultPending;
        mResult.compare_exchange_strong(pending, kResultDone);
    }
    // Cleared after the result is final, so a caller that sees mBusy false can read it.
    mThreadRunning.store(false);
    mBusy.store(false);
}

void HTTPTransfer::AppendContent(const char* bytes, std::size_t count)
{
    std::lock_guard lock(mContentMutex);
    mContent.append(bytes, count);
}

// Parses the reply while it arrives. position marks the first unhandled byte of received, and each
// pass handles one header line or one piece of body. Headers come first, then the body as chunks,
// by length, or up to the closing of the connection.
void HTTPTransfer::ReceiveReply()
{
    Platform::TcpSocket& socket = *mSocket;
    std::string received;
    std::size_t position = 0;
    std::size_t lastPosition = std::string::npos;
    bool headersDone = false;
    bool chunked = false;
    bool chunkOpen = false;
    std::size_t chunkLeft = 0;
    int lengthLeft = 0;

    for (;;)
    {
        // Equal positions mean the last pass used nothing up, so more bytes are needed. After
        // progress the buffer is parsed again without waiting, as it may hold further lines or
        // chunks.
        if (position == lastPosition)
        {
            WaitSocket(true, false);
            if (mExiting.load())
            {
                break;
            }
            char chunk[256];
            const long got = socket.Receive(chunk, sizeof chunk);
            if (got == Platform::TcpSocket::kWouldBlock)
            {
                continue;
            }
            if (got <= 0)
            {
                // A connection that closes before the reply arrived whole
                // ends the transfer with an error.
                if (!headersDone || chunked || lengthLeft > 0)
                {
                    Finish(kResultCutShort);
                }
                break;
            }
            received.append(chunk, static_cast<std::size_t>(got));
        }
        lastPosition = position;

        if (!headersDone)
        {
            const std::size_t end = received.find("\r\n", position);
            if (end != std::string::npos)
            {
                const std::string line = received.substr(position, end - position);
                position = end + 2;
                if (line.compare(0, 7, "HTTP/1.") == 0)
                {
                    // In "HTTP/1.0 200 OK" the status starts at index 9. A line too short for one
                    // gives an empty text, which counts as kResultHttpError.
                    const std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
                    if (status == "404")
                    {
                        Finish(kResultNotFound);
                    }
                    else if (status != "200")
                    {
                        Finish(kResultHttpError);
                    }
                }
                else if (line == "Transfer-Encoding: chunked" ||
                         (StartsWith(line, "Transfer-Encoding: ") && line.substr(19) != "identity"))
                {
                    chunked = true;
                }
                else if (StartsWith(line, "Content-Length: "))
                {
                    lengthLeft = std::atoi(line.c_str() + 16);
                    mContentLength.store(lengthLeft);
                }
                else if (line.empty())
                {
                    headersDone = true;
                }
            }
        }
        else if (chunked)
        {
            if (!chunkOpen)
            {
                const std::size_t end = received.find("\r\n", position);
                if (end != std::string::npos)
                {
                    // The size in hexadecimal; a chunk extension after ';' is
                    // not part of it.
                    std::string sizeText = received.substr(position, end - position);
                    // For example, "1A;x=1" is cut to "1A" and parsed as "0x1A", a chunk of 26
                    // bytes.
                    sizeText = TrimString(sizeText.substr(0, sizeText.find(';')));
                    int size = 0;
                    if (sizeText.empty() || sizeText[0] == '-' || !StringToIntStrict("0x" + sizeText, size) ||
                        size < 0)
                    {
                        Finish(kResultCutShort);
                        break;
                    }
                    position = end + 2;
                    // A chunk of size zero ends the body; whatever follows it is not read.
                    if (size == 0)
                    {
                        break;
                    }
                    chunkOpen = true;
                    chunkLeft = static_cast<std::size_t>(size);
                }
            }
            if (chunkOpen)
            {
                // Takes what has arrived and leaves the rest for later passes: of a 600-byte chunk
                // with 256 bytes buffered, 344 remain.
                const std::size_t take = std::min(chunkLeft, received.size() - position);
                AppendContent(received.data() + position, take);
                position += take;
                chunkLeft -= take;
                // The chunk's closing line break follows it.
                if (chunkLeft == 0 && received.size() - position >= 2)
                {
                    position += 2;
                    chunkOpen = false;
                }
            }
        }
        else if (lengthLeft > 0)
        {
            // Bytes beyond the stated length are left out of the body.
            const std::size_t take =
                std::min(static_cast<std::size_t>(lengthLeft), received.size() - position);
            AppendContent(received.data() + position, take);
            position += take;
            lengthLeft -= static_cast<int>(take);
            if (lengthLeft == 0)
            {
                break;
            }
        }
        else
        {
            AppendContent(received.data() + position, received.size() - position);
            position = received.size();
        }
        // Bytes already handled are dropped from the front.
        if (position > 4096)
        {
            received.erase(0, position);
            // The erase shifts the buffer, so lastPosition must follow. If this pass made no
            // progress, both become 0 and the next pass receives; otherwise npos matches no
            // position and parsing goes on.
            lastPosition = lastPosition == position ? 0 : std::string::npos;
            position = 0;
        }
        if (mExiting.load())
        {
            break;
        }
    }
}

int HTTPTransfer::GetTransferResult()
{
    PollTransfer();
    return mResult.load();
}

std::string HTTPTransfer::GetReplyBody()
{
    // Tested before polling, so in playback the body stays empty until GetTransferResult or
    // WaitFinished has fetched the recorded result.
    if (mResult.load() == kResultPending)
    {
        return {};
    }
    PollTransfer();
    std::lock_guard lock(mContentMutex);
    return mContent;
}

void HTTPTransfer::WaitFinished()
{
    while (mBusy.load())
    {
        // Needed in playback, where only this call clears mBusy.
        PollTransfer();
        Platform::SleepMs(20);
    }
    JoinWorker();
}

void HTTPTransfer::PollTransfer()
{
    TransferDemo* demo = GetTransferDemo();
    if (demo == nullptr)
    {
        return;
    }
    if (demo->IsPlaying())
    {
        int result = 0;
        std::string content;
        // Without a recorded result for this id yet, the state stays as it is and a later poll
        // asks again.
        if (!demo->ReadResult(mTransferId, result, content))
        {
            return;
        }
        {
            std::lock_guard lock(mContentMutex);
            mContent = std::move(content);
        }
        mResult.store(result);
        mLastDemoResult = result;
        // No worker runs during playback: the recorded end is the end.
        if (result != kResultPending)
        {
            mBusy.store(false);
        }
        return;
    }
    if (demo->IsRecording())
    {
        const int result = mResult.load();
        // Writes only changes. Reset sets mLastDemoResult to idle, so a transfer normally records
        // pending if polled in time, then its final code with the body; while pending, the partial
        // body is left out.
        if (result == mLastDemoResult)
        {
            return;
        }
        std::string content;
        if (result != kResultPending)
        {
            std::lock_guard lock(mContentMutex);
            content = mContent;
        }
        demo->WriteResult(mTransferId, result, content);
        mLastDemoResult = result;
    }
}

} // namespace Plox
