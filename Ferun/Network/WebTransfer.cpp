#include "Ferun/Network/WebTransfer.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Network/WebRequest.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <new>

namespace ferun::network {

namespace {

CURL* curlHandle(void* handle) { return static_cast<CURL*>(handle); }

// Where the reply's body goes: kept up to a maximum, counted in full.
struct ResponseCollector {
    std::string* response;
    std::uint64_t maxSize;
    std::uint64_t* total;
};

std::size_t appendToResponse(char* data, std::size_t size, std::size_t count, void* target)
{
    const std::size_t bytes = size * count;
    auto* collector = static_cast<ResponseCollector*>(target);
    *collector->total += bytes;
    const std::uint64_t kept = collector->response->size();
    const std::uint64_t room = collector->maxSize > kept ? collector->maxSize - kept : 0;
    try {
        collector->response->append(data, static_cast<std::size_t>(std::min<std::uint64_t>(bytes, room)));
    } catch (const std::bad_alloc&) {
        // Returning less than offered makes libcurl abort the exchange with a write error.
        return 0;
    }
    return bytes;
}

std::size_t readFromFile(char* buffer, std::size_t size, std::size_t count, void* source)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(source));
}

// libcurl's implicit initialisation from the first easy handle is not safe when two
// threads (the statistics worker and another user) create their first handles at once.
void initializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

WebTransfer::WebTransfer()
{
    initializeCurlOnce();
    handle = curl_easy_init();
    if (handle == nullptr) {
        FERUN_THROW("Could not create curl handle.");
    }
    curl_easy_setopt(curlHandle(handle), CURLOPT_NOSIGNAL, 1L);
    // Replies are taken as they come: a compressed encoding, asked for or not, is never
    // inflated, so the bound on the kept body is a bound on memory.
    curl_easy_setopt(curlHandle(handle), CURLOPT_TRANSFER_ENCODING, 0L);
    curl_easy_setopt(curlHandle(handle), CURLOPT_ACCEPT_ENCODING, nullptr);
    curl_easy_setopt(curlHandle(handle), CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // Addresses come from settings: never let one turn a report upload into a file read
    // or any other protocol's exchange.
    curl_easy_setopt(curlHandle(handle), CURLOPT_PROTOCOLS_STR, "http,https");
}

WebTransfer::~WebTransfer() { curl_easy_cleanup(curlHandle(handle)); }

void WebTransfer::FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

bool WebTransfer::send(const WebRequest& request, std::string& response)
{
    CURL* curl = curlHandle(handle);
    response.clear();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToResponse);
    // Options stay on the handle between requests, so every request sets its method anew.
    switch (request.method) {
    case WebRequest::Method::GET:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case WebRequest::Method::POST: {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        if (!request.bodyFile.empty()) {
            // Only a regular file: opening a FIFO would wait for a writer for ever.
            const int descriptor = ::open(request.bodyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
            struct stat status {};
            if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
                bodyFile.reset(::fdopen(descriptor, "rb"));
            } else if (descriptor >= 0) {
                ::close(descriptor);
            }
            if (bodyFile) {
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
                curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFromFile);
                curl_easy_setopt(curl, CURLOPT_READDATA, bodyFile.get());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(status.st_size));
                break;
            }
        }
        // A null data pointer would make libcurl read the body from standard input.
        static const char empty[] = "";
        const char* data = request.body.empty() || !request.bodyFile.empty()
                               ? empty
                               : reinterpret_cast<const char*>(request.body.data());
        const std::size_t size = request.bodyFile.empty() ? request.body.size() : 0;
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data);
        break;
    }
    case WebRequest::Method::HEAD:
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        break;
    default:
        FERUN_THROW("Unknown request method " + std::to_string(static_cast<int>(request.method)) + ".");
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyPeer ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    responseSize = 0;
    ResponseCollector collector{&response, request.maxResponseSize, &responseSize};
    const bool succeeded = perform(request, &collector);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    bodyFile.reset();
    return succeeded;
}

bool WebTransfer::perform(const WebRequest& request, void* target)
{
    CURL* curl = curlHandle(handle);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, target);
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        FERUN_LOG_WARNING("Could not reach \"" + request.url + "\": " + curl_easy_strerror(result));
        return false;
    }
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    // A redirect is not followed, so its answer never holds what was asked for: only a 2xx
    // status is success.
    if (code < 200 || code > 299) {
        FERUN_LOG_WARNING("\"" + request.url + "\" returned error code " + std::to_string(code) + ".");
        return false;
    }
    return true;
}

} // namespace ferun::network
