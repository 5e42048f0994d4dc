#pragma once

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

    // Empties the response, collects the received body into it and performs the request.
    // True only when the exchange completed with a 2xx status; every failure is logged as
    // a warning, and whatever body arrived stays in the response.
    bool send(const WebRequest& request, std::string& response);

    // Performs the request with the body writer's target already chosen by the caller.
    bool perform(const WebRequest& request, void* target);

private:
    void* handle = nullptr;
};

} // namespace ferun::network
