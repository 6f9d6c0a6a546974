/*
 * Drives real HTTP exchanges against a scripted server on the loopback address and checks the
 * bytes sent, the body kept and the result code reached. A transfer runs apart from the test that
 * starts it: Get or Post begins it, WaitFinished blocks until it ends, and only then are the final
 * result and body read. Replies are given as lists of strings, so a test can break the stream at a
 * chosen byte. The last tests need no server; they check how URLs are split and joined and how
 * strictly numbers are read.
 */
#include "framework/app/services/HTTPTransfer.h"

#include "LoopbackServer.h"

#include "platform/Net.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using Plox::HTTPTransfer;

// Runs a GET against a loopback server with the reply parts; waits at most
// a few seconds.
struct Exchange
{
    int result = -1;
    std::string body;
    std::string request;
    int contentLength = 0;
};

// The server is declared before the transfer, so it is destroyed after it and is still there for
// as long as the transfer can use it. The results are copied out by value, since both objects end
// with this function.
Exchange RunGet(const std::vector<std::string>& reply, const std::string& path = "/x")
{
    AppTest::LoopbackServer server(reply);
    EXPECT_TRUE(server.IsListening());
    HTTPTransfer transfer;
    // The path is appended directly to the port, so it has to begin with a slash.
    transfer.Get("http://" + server.HostAndPort() + path);
    // Without this wait the getters below could still see a pending transfer and a body that is
    // not complete.
    transfer.WaitFinished();
    Exchange out;
    out.result = transfer.GetTransferResult();
    out.body = transfer.GetReplyBody();
    out.contentLength = transfer.GetContentLength();
    out.request = server.Request();
    return out;
}

TEST(HTTPTransferTest, GetSendsTheExactRequestAndHostWithoutPort)
{
    const Exchange got = RunGet({"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, "/dir/page.php?a=1");
    EXPECT_EQ(got.result, HTTPTransfer::kResultDone);
    EXPECT_EQ(got.body, "hello");
    EXPECT_EQ(got.contentLength, 5);
    // The whole request is compared, so header order and line ends count too. The URL carries the
    // server's port, yet the Host line holds the address alone. The request says HTTP/1.0 even
    // though the reply is HTTP/1.1.
    EXPECT_EQ(got.request, "GET /dir/page.php?a=1 HTTP/1.0\r\n"
                           "User-Agent: Mozilla/4.0 (compatible; zorvik)\r\n"
                           "Host: 127.0.0.1\r\n"
                           "Connection: close\r\n\r\n");
}

TEST(HTTPTransferTest, PostSendsTheFormWithItsLength)
{
    AppTest::LoopbackServer server({"HTTP/1.0 200 OK\r\n\r\nok"});
    HTTPTransfer transfer;
    // The base ends in a slash and the form name is joined to it, which gives the path
    // /base/form.php in the request line.
    transfer.Post("http://" + server.HostAndPort() + "/base/", "form.php", "a=1&b=2");
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultDone);
    EXPECT_EQ(transfer.GetReplyBody(), "ok");
    // Content-Length counts the bytes of the form alone: "a=1&b=2" has 7. The form follows the
    // blank line with no line end of its own.
    EXPECT_EQ(server.Request(), "POST /base/form.php HTTP/1.0\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "User-Agent: Mozilla/4.0 (compatible; zorvik)\r\n"
                                "Host: 127.0.0.1\r\n"
                                "Content-Length: 7\r\n"
                                "Connection: close\r\n\r\n"
                                "a=1&b=2");
}

TEST(HTTPTransferTest, RepliesAndTheirResults)
{
    // The 26 letters match the hexadecimal chunk size "1a": 1 * 16 + 10 = 26. A size read as
    // decimal would stop at 1 and lose the rest.
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    struct Case
    {
        const char* what;
        std::vector<std::string> reply;
        int result;
        std::string body;
    };
    // A reply that breaks off keeps what had arrived: "only ten.." is 10 of the 100 bytes
    // promised, and "half" is 4 of the 16 that the hexadecimal size "10" announces. An HTTP error
    // gives an empty body instead, although the server sent "nope". The split case cuts inside the
    // chunk data and between the CR and LF of a size line, so the reader must carry its state from
    // one read to the next.
    const Case cases[] = {
        {"chunk size 1a is 26 bytes",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + alphabet + "\r\n0\r\n\r\n"},
         HTTPTransfer::kResultDone,
         alphabet},
        {"chunks split across reads",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nab", "c\r\n2\r", "\nde\r\n0\r\n\r\n"},
         HTTPTransfer::kResultDone,
         "abcde"},
        {"Chunked with a capital is not identity",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"},
         HTTPTransfer::kResultDone,
         "ok"},
        {"identity is read to the close",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nplain"},
         HTTPTransfer::kResultDone,
         "plain"},
        {"a chunk extension is not part of the size",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;name=v\r\nwxyz\r\n0\r\n\r\n"},
         HTTPTransfer::kResultDone,
         "wxyz"},
        {"no length: read until the server closes",
         {"HTTP/1.0 200 OK\r\n\r\nfirst ", "second"},
         HTTPTransfer::kResultDone,
         "first second"},
        {"length stops the body even when more follows",
         {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"},
         HTTPTransfer::kResultDone,
         "abc"},
        {"404",
         {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope"},
         HTTPTransfer::kResultNotFound,
         ""},
        {"500", {"HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nnope"}, HTTPTransfer::kResultHttpError, ""},
        {"a short status line", {"HTTP/1.1 2\r\n\r\n"}, HTTPTransfer::kResultHttpError, ""},
        {"closed in the body",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten.."},
         HTTPTransfer::kResultCutShort,
         "only ten.."},
        {"closed inside a chunk",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nhalf"},
         HTTPTransfer::kResultCutShort,
         "half"},
        {"closed before the last chunk",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n"},
         HTTPTransfer::kResultCutShort,
         "ab"},
        {"a size line that is not a number",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n"},
         HTTPTransfer::kResultCutShort,
         ""},
        {"closed in the headers", {"HTTP/1.1 200 OK\r\nContent-Le"}, HTTPTransfer::kResultCutShort, ""},
        {"closed without a word", {}, HTTPTransfer::kResultCutShort, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The time is taken for each case apart and includes starting the server. The bound
        // catches a transfer that reaches the right result only after waiting on for bytes that do
        // not come.
        const auto start = std::chrono::steady_clock::now();
        const Exchange got = RunGet(c.reply);
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(got.body, c.body);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
}

TEST(HTTPTransferTest, ConnectionFailures)
{
    // A port nobody listens on: take one and close it again.
    std::string closedPort;
    {
        // The inner scope closes the listener before the transfer connects; only the port number
        // outlives it, as text.
        Platform::TcpListener listener;
        ASSERT_TRUE(listener.Listen());
        closedPort = std::to_string(listener.Port());
    }
    HTTPTransfer transfer;
    transfer.Get("http://127.0.0.1:" + closedPort + "/");
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultConnectFailed);

    // The same object is used again after a failure. The result has to change from connect failed
    // to no host, so a code left over from the first transfer would show here.
    transfer.StartRequest("", "GET / HTTP/1.0\r\n\r\n");
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultNoHost);
}

TEST(HTTPTransferTest, AbortEndsAWaitForAServerThatNeverAnswers)
{
    // The server gets no reply parts and keeps the connection open, so neither data nor a close
    // can end the transfer. Only the abort can.
    AppTest::LoopbackServer server({}, /*holdOpen=*/true);
    HTTPTransfer transfer;
    transfer.Get("http://" + server.HostAndPort() + "/");
    // This can be checked without a race, because the silent server gives the transfer nothing to
    // finish with.
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultPending);
    EXPECT_EQ(transfer.GetReplyBody(), "");
    // The pause gives the transfer time to connect and settle into waiting for the reply, which is
    // the state the abort has to break.
    Platform::SleepMs(50);
    const auto start = std::chrono::steady_clock::now();
    transfer.Abort();
    // The abort is a request to stop; the wait after it shows that the transfer really ends, and
    // the one second bound that it ends soon.
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultAborted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(HTTPTransferTest, ResetGivesIdleAndNewIds)
{
    HTTPTransfer transfer;
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultIdle);
    const int first = transfer.GetTransferId();
    transfer.Reset();
    EXPECT_EQ(transfer.GetTransferId(), first + 1);
    // Preparing a transfer resets and takes one id more.
    AppTest::LoopbackServer server({"HTTP/1.0 200 OK\r\n\r\n"});
    // With a first id of 1, the Reset above gives 2, the reset inside Get gives 3 and the
    // preparation itself 4, which is first + 3. The id is already settled when Get returns, so it
    // is read before the wait.
    transfer.Get("http://" + server.HostAndPort() + "/");
    EXPECT_EQ(transfer.GetTransferId(), first + 3);
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultDone);
}

// Preparation alone, without starting a worker.
class PreparedTransfer : public HTTPTransfer
{
public:
    using HTTPTransfer::PrepareTransfer;
};

TEST(HTTPTransferTest, UrlParts)
{
    struct Case
    {
        std::string url, protocol, host, path;
        int port;
    };
    // Parts left out get defaults: no scheme gives an empty protocol, no path gives "/", and no
    // port gives 80, for ftp as well.
    const Case cases[] = {
        {"http://example.test/a/b", "http", "example.test", "/a/b", 80},
        {"http://example.test:8080/x", "http", "example.test", "/x", 8080},
        {"example.test:81", "", "example.test", "/", 81},
        {"ftp://h", "ftp", "h", "/", 80},
    };
    // One object takes all the URLs in turn, so each preparation must replace the parts of the one
    // before. The third case has to clear "http", and the fourth has to go from port 81 back to
    // 80.
    PreparedTransfer transfer;
    for (const Case& c : cases)
    {
        transfer.PrepareTransfer(c.url);
        EXPECT_EQ(transfer.GetTransferResult(), HTTPTransfer::kResultPending);
        EXPECT_EQ(transfer.GetProtocol(), c.protocol) << c.url;
        EXPECT_EQ(transfer.GetHost(), c.host) << c.url;
        EXPECT_EQ(transfer.GetPath(), c.path) << c.url;
        EXPECT_EQ(transfer.GetPort(), c.port) << c.url;
    }
}

TEST(HTTPTransferTest, ResolveUrlAndStrictNumbers)
{
    struct Case
    {
        const char* base;
        const char* url;
        const char* expected;
    };
    // A full URL replaces the base. A leading slash keeps only the scheme and host of the base. A
    // plain name replaces what follows the last slash of the path, so y.html gives way to z.html.
    // A base without a path gets the missing slash.
    const Case urls[] = {
        {"http://a.test/x/y.html", "http://b.test/z", "http://b.test/z"},
        {"http://a.test/x/y.html", "/root.html", "http://a.test/root.html"},
        {"http://a.test", "/root.html", "http://a.test/root.html"},
        {"http://a.test/x/y.html", "z.html", "http://a.test/x/z.html"},
        {"http://a.test", "z.html", "http://a.test/z.html"},
    };
    for (const Case& c : urls)
        EXPECT_EQ(Plox::ResolveUrl(c.base, c.url), c.expected) << c.base << " + " << c.url;

    struct Number
    {
        const char* text;
        bool ok;
        int value;
    };
    // Hexadecimal digits count only after a 0x or 0X prefix, so "1a" fails while "0x1a" is 1 * 16
    // + 10 = 26. A bare "0x" is accepted as 0, but an empty text is refused.
    const Number numbers[] = {{"0x1a", true, 26}, {"0X1A", true, 26}, {"-12", true, -12}, {"12", true, 12},
                              {"", false, 0},     {"1a", false, 0},   {"0x", true, 0},    {"1x2", false, 0}};
    for (const Number& n : numbers)
    {
        // The start value 99 is in no row, so the check below shows that a refused text also
        // writes its 0 and does not leave the caller's value alone.
        int value = 99;
        EXPECT_EQ(Plox::StringToIntStrict(n.text, value), n.ok) << n.text;
        EXPECT_EQ(value, n.value) << n.text;
    }
}

} // namespace
