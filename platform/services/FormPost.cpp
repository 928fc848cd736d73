/*
 * Turns form fields into a URL-encoded body and sends it with libcurl from a worker thread. Post
 * encodes on the calling thread, starts the worker and returns a request object at once; the
 * worker runs the transfer and stores its outcome through Finish, and the caller polls Done before
 * reading the rest. One atomic flag, shared by the poster and its workers, is what gives transfers
 * up. Under Emscripten only the encoding and the request's state are built.
 */
#include "platform/services/FormPost.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#include <dlfcn.h>
#endif

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
// libcurl is loaded on the first post rather than linked: it and the TLS, name and login
// libraries it pulls in took a third of the program's start, and most runs never post.
struct CurlApi {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
};

// Gives the looked-up address the field's own function type, and returns false for a missing
// symbol so that the chain in Curl stops there.
template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(lib, name));
    return out != nullptr;
}

// Null when libcurl cannot be loaded; loaded and initialised once, never unloaded.
const CurlApi* Curl() {
    // The initialiser of a local static runs once even when several workers arrive together; the
    // others wait for it. A failure is kept too, so later posts do not try again.
    static const CurlApi* api = []() -> const CurlApi* {
        // RTLD_NOW resolves the symbols here, so an unresolved one fails the load instead of a
        // later call in mid-transfer.
        void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return nullptr;
        static CurlApi a;
        if (!Bind(lib, "curl_global_init", a.globalInit) ||
            !Bind(lib, "curl_easy_init", a.easyInit) || !Bind(lib, "curl_easy_setopt", a.setopt) ||
            !Bind(lib, "curl_easy_perform", a.perform) ||
            !Bind(lib, "curl_easy_getinfo", a.getinfo) ||
            !Bind(lib, "curl_easy_cleanup", a.cleanup) ||
            !Bind(lib, "curl_slist_append", a.slistAppend) ||
            !Bind(lib, "curl_slist_free_all", a.slistFreeAll) ||
            !Bind(lib, "curl_easy_strerror", a.strerror))
            return nullptr;
        if (a.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &a;
    }();
    return api;
}
#endif

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void EncodeInto(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    // The bytes are taken unsigned so that those above 0x7F give a valid index into kHex. A UTF-8
    // "é" is C3 A9: 0xC3 splits into 12 and 3, and the whole becomes %C3%A9.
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

#ifndef __EMSCRIPTEN__
// Without a write function libcurl prints the answer to stdout. Returning less than the full size
// would fail the transfer.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Non-zero aborts the transfer.
int AbortWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

struct PostOutcome {
    std::string error;
    bool cancelled = false;
};

// The error text names what went wrong, never where: curl's own detail (the error buffer)
// carries the host, and the address is a setting that is not logged.
PostOutcome RunPost(const std::string& address, const std::string& body, long timeoutSeconds,
                    std::atomic<bool>& cancelled) {
    // Tested before Curl(), so a worker that starts after CancelAll does not load the library.
    if (cancelled) return {"the web request was given up", true};
    const CurlApi* api = Curl();
    if (api == nullptr) return {"the web request could not be made (no libcurl)"};
    CURL* curl = api->easyInit();
    if (!curl) return {"the web request could not be made"};
    api->setopt(curl, CURLOPT_URL, address.c_str());
    api->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the text, so body must outlive perform; it lives
    // in the worker's closure.
    api->setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    api->setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // Keeps libcurl from using signals for its timeouts, which is needed when transfers run on
    // several threads.
    api->setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    api->setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    // The progress callback is only called with this set to 0; without it the cancel flag would go
    // unseen during a transfer.
    api->setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    api->setopt(curl, CURLOPT_XFERINFODATA, static_cast<void*>(&cancelled));
    struct curl_slist* headers =
        api->slistAppend(nullptr, "Content-Type: application/x-www-form-urlencoded");
    api->setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = api->perform(curl);
    long status = 0;
    api->getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The handle only points at the header list, so it is freed after perform has returned.
    api->slistFreeAll(headers);
    api->cleanup(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK) return {"the web request was given up", true};
    if (code != CURLE_OK) return {api->strerror(code)};
    // libcurl counts an answered 404 as a successful transfer, so the status is tested here and
    // gives "HTTP/404".
    if (status >= 400) return {"HTTP/" + std::to_string(status)};
    return {};
}
#endif

}  // namespace

std::string EncodeForm(const std::vector<FormField>& fields) {
    std::string out;
    for (const FormField& f : fields) {
        // Even an empty field adds its '=', so out is empty only before the first one. The fields
        // a="b c" and d="" give "a=b+c&d=".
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

bool FormPostRequest::Cancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

// All three values change under one lock, so a caller that has seen Done return true reads the
// final error and cancel state.
void FormPostRequest::Finish(std::string error, bool cancelled) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(error);
    cancelled_ = cancelled;
    done_ = true;
}

#ifndef __EMSCRIPTEN__
CurlFormPoster::CurlFormPoster(long timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {}

void CurlFormPoster::CancelAll() {
    cancelled_->store(true);
}

CurlFormPoster::~CurlFormPoster() {
    // The flag must be set before the joins, or they would wait for each transfer to end by
    // itself. The workers do not take this mutex, so holding it while joining cannot deadlock.
    CancelAll();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Worker& t : workers_)
        if (t.joinable()) t.join();
}

std::shared_ptr<FormPostRequest> CurlFormPoster::Post(const std::string& address,
                                                      const std::vector<FormField>& fields) {
    auto request = std::make_shared<FormPostRequest>();
    std::lock_guard<std::mutex> lock(mutex_);
    // The closure owns all it uses: the encoded body, a share of the request, so the caller may
    // drop its own, and a share of the flag in place of a pointer to the poster.
    workers_.emplace_back(
        [request, address, body = EncodeForm(fields), t = timeoutSeconds_, cancelled = cancelled_] {
            PostOutcome outcome = RunPost(address, body, t, *cancelled);
            request->Finish(std::move(outcome.error), outcome.cancelled);
        });
    return request;
}
#endif

}  // namespace eng
