#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Platform
{
class TcpSocket;
}

namespace Plox
{

// A minimal HTTP client: one request at a time, run on a worker thread of its
// own over a non-blocking socket; the caller polls the result code. It sends
// HTTP/1.0 GET and form POST requests or a request text the caller built, reads
// the status line and the headers that frame the body (Content-Length or
// chunked) and collects the body. While the application records a demo, each
// result is written into it; during playback the result comes from the demo
// and no connection is made.
class HTTPTransfer
{
public:
    static constexpr int kResultDone = 0;
    static constexpr int kResultIdle = 1;
    static constexpr int kResultPending = 2;
    static constexpr int kResultNotFound = 3;
    static constexpr int kResultHttpError = 4;
    static constexpr int kResultAborted = 5;
    static constexpr int kResultSocketError = 6;
    static constexpr int kResultNoHost = 7;
    static constexpr int kResultConnectFailed = 8;
    static constexpr int kResultSendFailed = 9;
    // The connection closed before the whole reply arrived (no status line,
    // a body shorter than its Content-Length, a chunked body without its
    // last chunk), or a chunk size line that does not read.
    static constexpr int kResultCutShort = 10;

    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    void Get(const std::string& url);
    void Get(const std::string& baseUrl, const std::string& url);
    // `parameters` is the already encoded form text.
    void Post(const std::string& url, const std::string& parameters);
    void Post(const std::string& baseUrl, const std::string& url, const std::string& parameters);
    // Sends `request` unchanged to the host of `url` (a bare host, optionally
    // with ":" and a port).
    void StartRequest(const std::string& url, const std::string& request);
    // Aborts a running transfer and waits for it; then idle with a new id.
    void Reset();

    int GetTransferResult();
    // Empty while pending.
    std::string GetReplyBody();
    // Waits until the transfer has ended (polling every 20 ms).
    void WaitFinished();
    // Asks the worker to stop; it notices within about 100 ms.
    bool Abort();
    // Stores the result code and tells the worker to stop.
    void Finish(int code);
    // Waits on the socket until it is ready as asked (true), the transfer is
    // told to stop (true), or the wait fails (Finish(6), false).
    bool WaitSocket(bool forReading, bool forWriting);

    int GetTransferId() const { return mTransferId; }
    int GetContentLength() const { return mContentLength.load(); }
    bool IsBusy() const { return mBusy.load(); }
    const std::string& GetUrl() const { return mUrl; }
    const std::string& GetProtocol() const { return mProtocol; }
    const std::string& GetHost() const { return mHost; }
    int GetPort() const { return mPort; }
    const std::string& GetPath() const { return mPath; }

protected:
    void PrepareTransfer(const std::string& url);
    void StartGet();
    void StartPost(const std::string& parameters);
    void StartTransfer();
    void DoTransfer();
    void ReceiveReply();
    // Exchanges the result with the application's demo, when there is one.
    void PollTransfer();

private:
    void JoinWorker();
    void AppendContent(const char* bytes, std::size_t count);

    int mTransferId;
    std::unique_ptr<Platform::TcpSocket> mSocket;
    std::string mRequest;
    std::string mSpecifiedBaseUrl;
    std::string mSpecifiedUrl;
    std::string mUrl;
    std::string mProtocol;
    std::string mHost;
    int mPort = 80;
    std::string mPath;
    std::atomic<int> mContentLength{0};
    std::mutex mContentMutex;
    std::string mContent;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mThreadRunning{false};
    std::atomic<bool> mExiting{false};
    std::atomic<bool> mAborted{false};
    std::atomic<int> mResult{kResultIdle};
    int mLastDemoResult = kResultIdle;
    std::thread mWorker;
};

// The absolute URL of `url` relative to `baseUrl`: "http://..." as it is; a
// path from "/" after the base's host; anything else after the base's last
// folder (or after the base and a "/" when the base has no path).
std::string ResolveUrl(const std::string& baseUrl, const std::string& url);

// An optional '-', then decimal digits, or "0x"/"0X" and hexadecimal digits;
// anything else, or an empty text, fails with 0.
bool StringToIntStrict(const std::string& text, int& out);

} // namespace Plox
