#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferun::test {

// One request as the server received it. Header names are lower-cased.
struct HttpRecord {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
};

// What the server answers to every request from now on.
struct HttpAnswer {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::map<std::string, std::string> headers;
    // Accept the connection, then neither read nor answer: a stalled report server.
    bool silent = false;
    // Read and record the request, then answer only once release() is called: a slow one.
    bool hold = false;
};

// A small HTTP/1.1 server on 127.0.0.1 with a port chosen by the system. It serves one
// connection at a time on its own thread, answers every request with the current answer
// and closes the connection, and records every request it read. It stops when destroyed,
// and by itself after a few minutes so that a hanging test cannot keep it alive.
class HttpServer {
public:
    HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    std::uint16_t getPort() const { return port; }
    // "http://127.0.0.1:<port>"
    std::string getAddress() const;

    void setAnswer(const HttpAnswer& answer);
    // Lets held answers go out, this one and every later one.
    void release();
    std::vector<HttpRecord> getRecords() const;
    // Waits until at least count requests were recorded or the limit has passed.
    bool waitForRecords(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

private:
    void serve();
    void handleConnection(int connection);
    bool readRequest(int connection, HttpRecord& record, std::string& buffer);
    bool receiveMore(int connection, std::string& buffer);
    bool sendAll(int connection, const std::string& data);
    HttpAnswer getAnswer() const;

    int listener = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> released{false};
    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    HttpAnswer answer;
    std::vector<HttpRecord> records;
    std::thread thread;
};

} // namespace ferun::test
