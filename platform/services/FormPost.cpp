#include "platform/services/FormPost.h"

#include <curl/curl.h>

namespace eng {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void EncodeInto(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The error text names what went wrong, never where: curl's own detail (the error buffer)
// carries the host, and the address is a setting that is not logged.
std::string RunPost(const std::string& address, const std::string& body, long timeoutSeconds) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return "the web request could not be made";
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    struct curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) return curl_easy_strerror(code);
    if (status >= 400) return "HTTP/" + std::to_string(status);
    return "";
}

}  // namespace

std::string EncodeForm(const std::vector<FormField>& fields) {
    std::string out;
    for (const FormField& f : fields) {
        if (!out.empty()) out += '&';
        EncodeInto(out, f.name);
        out += '=';
        EncodeInto(out, f.value);
    }
    return out;
}

bool FormPostRequest::Done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

std::string FormPostRequest::Error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void FormPostRequest::Finish(std::string error) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(error);
    done_ = true;
}

CurlFormPoster::CurlFormPoster(long timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {}

CurlFormPoster::~CurlFormPoster() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
}

std::shared_ptr<FormPostRequest> CurlFormPoster::Post(const std::string& address,
                                                      const std::vector<FormField>& fields) {
    auto request = std::make_shared<FormPostRequest>();
    std::lock_guard<std::mutex> lock(mutex_);
    workers_.emplace_back([request, address, body = EncodeForm(fields), t = timeoutSeconds_] {
        request->Finish(RunPost(address, body, t));
    });
    return request;
}

}  // namespace eng
