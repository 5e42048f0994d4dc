#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace ferun::network {

class WebRequest;

// Performs HTTP requests one at a time over one libcurl easy handle. Blocking: the
// calling thread waits until the exchange is over or its time-out has passed. Each user
// owns its own transfer and uses it from one thread.
class WebTransfer {
public:
    WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;
    ~WebTransfer();

    // Empties the response, collects the received body into it (up to the request's
    // maximum) and performs the request. True only when the exchange completed with a 2xx
    // status; every failure is logged as a warning, and whatever body arrived stays in the
    // response. The body is taken as it comes: no compressed encoding is asked for or
    // decoded, so a small reply can never inflate to gigabytes.
    bool send(const WebRequest& request, std::string& response);
    // The size of the last reply's body as it arrived, also what was dropped.
    std::uint64_t getResponseSize() const { return responseSize; }

private:
    // Performs the request with the body writer's target (a response collector) chosen.
    bool perform(const WebRequest& request, void* target);

    struct FileCloser {
        void operator()(std::FILE* file) const;
    };

    void* handle = nullptr;
    // The body file of the POST in progress.
    std::unique_ptr<std::FILE, FileCloser> bodyFile;
    std::uint64_t responseSize = 0;
};

} // namespace ferun::network
