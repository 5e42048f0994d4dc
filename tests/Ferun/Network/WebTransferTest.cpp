#include "Ferun/Network/WebTransfer.h"

#include "Ferun/Network/WebRequest.h"
#include "Support/HttpServer.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <map>

using ferun::network::WebRequest;
using ferun::network::WebTransfer;
using ferun::test::HttpAnswer;
using ferun::test::HttpServer;
using ferun::test::LogCapture;

namespace {

WebRequest makeRequest(const std::string& address, WebRequest::Method method, const std::string& body = {})
{
    WebRequest request(address);
    request.method = method;
    request.body.assign(body.begin(), body.end());
    return request;
}

// A port on 127.0.0.1 on which nothing listens.
std::uint16_t findClosedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

} // namespace

TEST(WebTransferTest, MethodsAreSetAnewForEveryRequestOnOneHandle)
{
    HttpServer server;
    HttpAnswer answer;
    answer.body = "accepted";
    server.setAnswer(answer);
    const std::string base = server.getAddress();
    const std::string binary("report\0with\r\nbytes", 18);

    WebTransfer transfer;
    std::string response = "left over";
    EXPECT_TRUE(transfer.send(makeRequest(base + "/upload/error", WebRequest::Method::POST, binary), response));
    EXPECT_EQ(response, "accepted");
    EXPECT_TRUE(transfer.send(makeRequest(base + "/a b", WebRequest::Method::GET), response));
    EXPECT_EQ(response, "accepted");
    EXPECT_TRUE(transfer.send(makeRequest(base + "/head", WebRequest::Method::HEAD), response));
    EXPECT_EQ(response, "");
    EXPECT_TRUE(transfer.send(makeRequest(base + "/after-head", WebRequest::Method::GET), response));
    EXPECT_TRUE(transfer.send(makeRequest(base + "/head", WebRequest::Method::HEAD), response));
    EXPECT_TRUE(transfer.send(makeRequest(base + "/empty", WebRequest::Method::POST), response));

    const auto records = server.getRecords();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].method, "POST");
    EXPECT_EQ(records[0].target, "/upload/error");
    EXPECT_EQ(records[0].body, binary);
    EXPECT_EQ(records[0].headers.at("content-length"), "18");
    EXPECT_EQ(records[1].method, "GET");
    EXPECT_EQ(records[1].target, "/a%20b");
    EXPECT_EQ(records[1].body, "");
    EXPECT_EQ(records[1].headers.count("content-length"), 0u);
    EXPECT_EQ(records[2].method, "HEAD");
    EXPECT_EQ(records[3].method, "GET");
    EXPECT_EQ(records[4].method, "HEAD");
    // A POST after a HEAD carries its body again, even an empty one.
    EXPECT_EQ(records[5].method, "POST");
    EXPECT_EQ(records[5].headers.at("content-length"), "0");
    EXPECT_EQ(records[5].body, "");
}

TEST(WebTransferTest, OnlyA2xxStatusIsSuccess)
{
    struct Case {
        int status;
        bool success;
    };
    const Case cases[] = {{200, true}, {201, true}, {204, true}, {299, true},
                          {302, false}, {304, false}, {404, false}, {500, false}};
    HttpServer server;
    WebTransfer transfer;
    for (const Case& entry : cases) {
        HttpAnswer answer;
        answer.status = entry.status;
        answer.reason = "Status";
        answer.body = entry.status == 204 || entry.status == 304 ? "" : "page " + std::to_string(entry.status);
        if (entry.status == 302) {
            answer.headers["Location"] = server.getAddress() + "/elsewhere";
        }
        server.setAnswer(answer);
        LogCapture log;
        std::string response;
        const std::string address = server.getAddress() + "/s";
        EXPECT_EQ(transfer.send(makeRequest(address, WebRequest::Method::GET), response), entry.success)
            << entry.status;
        // The body that came with the status is kept, error pages included.
        EXPECT_EQ(response, answer.body);
        const std::string warning =
            "Warning: \"" + address + "\" returned error code " + std::to_string(entry.status) + ".";
        EXPECT_EQ(log.contains(warning), !entry.success) << log.getText();
    }
    // A redirect is not followed.
    for (const auto& record : server.getRecords()) {
        EXPECT_EQ(record.target, "/s");
    }
}

TEST(WebTransferTest, FailuresToReachTheServerAreWarnings)
{
    WebTransfer transfer;
    const std::string closed = "http://127.0.0.1:" + std::to_string(findClosedPort()) + "/upload/error";
    struct Case {
        std::string address;
        std::string warning;
    };
    const Case cases[] = {
        {closed, "Warning: Could not reach \"" + closed + "\": Couldn't connect to server"},
        {"file:///etc/hostname", "Warning: Could not reach \"file:///etc/hostname\": Unsupported protocol"},
        {"ftp://127.0.0.1/x", "Warning: Could not reach \"ftp://127.0.0.1/x\": Unsupported protocol"},
    };
    for (const Case& entry : cases) {
        LogCapture log;
        std::string response = "left over";
        EXPECT_FALSE(transfer.send(makeRequest(entry.address, WebRequest::Method::POST, "x"), response));
        EXPECT_EQ(response, "");
        EXPECT_TRUE(log.contains(entry.warning)) << log.getText();
    }
}

TEST(WebTransferTest, AServerThatNeverAnswersEndsInATimeOut)
{
    HttpServer server;
    HttpAnswer answer;
    answer.silent = true;
    server.setAnswer(answer);
    WebTransfer transfer;
    // Large enough to fill the socket buffers, so the upload itself stalls.
    WebRequest request = makeRequest(server.getAddress() + "/upload/error", WebRequest::Method::POST,
                                     std::string(16 * 1024 * 1024, 'x'));
    request.timeout = std::chrono::milliseconds(500);
    LogCapture log;
    std::string response;
    EXPECT_FALSE(transfer.send(request, response));
    EXPECT_TRUE(log.contains("Warning: Could not reach \"" + request.url + "\": Timeout was reached"))
        << log.getText();
}

TEST(WebTransferTest, RepliesAreKeptUpToTheBoundAndNeverInflated)
{
    HttpServer server;
    // "hello\n" compressed: a transfer that inflated replies would turn a small hostile reply
    // into gigabytes, so it asks for no compression and passes an encoded body on as it is.
    const std::string compressed("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\xe7\x02\x00\x20\x30"
                                 "\x3a\x36\x06\x00\x00\x00",
                                 26);
    struct Case {
        std::string body;
        std::map<std::string, std::string> headers;
        std::uint64_t maxSize;
        std::string kept;
    };
    const Case cases[] = {
        {compressed, {{"Content-Encoding", "gzip"}}, 4096, compressed},
        {std::string(1 << 20, 'r'), {}, 4096, std::string(4096, 'r')},
        {"short", {}, 4096, "short"},
        {"unbounded", {}, std::numeric_limits<std::uint64_t>::max(), "unbounded"},
    };
    for (const Case& testCase : cases) {
        HttpAnswer answer;
        answer.body = testCase.body;
        answer.headers = testCase.headers;
        server.setAnswer(answer);
        WebTransfer transfer;
        WebRequest request = makeRequest(server.getAddress() + "/upload/error", WebRequest::Method::POST, "report");
        request.maxResponseSize = testCase.maxSize;
        std::string response;
        EXPECT_TRUE(transfer.send(request, response));
        EXPECT_EQ(response, testCase.kept);
        EXPECT_EQ(transfer.getResponseSize(), testCase.body.size());
    }
    for (const auto& record : server.getRecords()) {
        EXPECT_EQ(record.headers.count("te"), 0u);
        EXPECT_EQ(record.headers.count("accept-encoding"), 0u);
    }
}

TEST(WebTransferTest, ABodyFileIsSentAsItIsRead)
{
    ferun::test::TempDirectory directory;
    std::string content;
    for (int line = 0; line < 100000; ++line) {
        content += "line " + std::to_string(line) + "\n";
    }
    ferun::test::writeFile(directory / "report.log", content);
    ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0644), 0);
    HttpServer server;
    WebTransfer transfer;
    std::string response;
    for (const char* name : {"report.log", "missing.log", "fifo"}) {
        WebRequest request = makeRequest(server.getAddress() + "/upload/error", WebRequest::Method::POST, "ignored");
        request.bodyFile = directory / name;
        EXPECT_TRUE(transfer.send(request, response)) << name;
    }
    // A plain body after a file goes as it is.
    EXPECT_TRUE(transfer.send(makeRequest(server.getAddress() + "/x", WebRequest::Method::POST, "plain"), response));
    const auto records = server.getRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].body, content);
    EXPECT_EQ(records[1].body, "");
    EXPECT_EQ(records[2].body, "");
    EXPECT_EQ(records[3].body, "plain");
}
