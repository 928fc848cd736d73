/*
 * Sends form posts through the browser's fetch and opens links in new tabs. Post returns a request
 * object at once, while a heap-held Pending record travels with the fetch in userData. OnSuccess
 * or OnError turns the status into an error text and hands over to Finished, which settles the
 * request and frees both the record and the fetch.
 */
#include "platform/web/WebServices.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/services/WebLink.h"

namespace eng::web {

namespace {

// Lives until the fetch ends: requestData only points into body, and request must outlast a caller
// that lets go of its copy.
struct Pending {
    std::shared_ptr<FormPostRequest> request;
    std::string body;
};

// An empty error means success. Call it once per fetch, as it frees the record and closes the
// fetch; neither may be touched afterwards.
void Finished(emscripten_fetch_t* fetch, std::string error) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    pending->request->Finish(std::move(error));
    delete pending;
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) {
    // As the desktop's post: an answer of 400 or above is a failure, naming only the status.
    const unsigned short status = fetch->status;
    Finished(fetch, status >= 400 ? "HTTP/" + std::to_string(status) : std::string());
}

// A 404 gives "HTTP/404"; status 0, when no answer came, gives the general message.
void OnError(emscripten_fetch_t* fetch) {
    const unsigned short status = fetch->status;
    Finished(fetch, status >= 400 ? "HTTP/" + std::to_string(status)
                                  : std::string("the web request could not be made"));
}

}  // namespace

std::shared_ptr<FormPostRequest> FetchFormPoster::Post(const std::string& address,
                                                       const std::vector<FormField>& fields) {
    auto request = std::make_shared<FormPostRequest>();
    // A refused address still yields a request, already finished with an error, so callers need no
    // null check.
    if (!IsWebLink(address)) {
        request->Finish("the web request could not be made");
        return request;
    }
    auto* pending = new Pending{request, EncodeForm(fields)};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Name and value alternate, and the null ends the list.
    static const char* kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    attr.requestHeaders = kHeaders;
    attr.requestData = pending->body.data();
    attr.requestDataSize = pending->body.size();
    attr.timeoutMSecs = timeoutMs_;
    attr.userData = pending;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    emscripten_fetch(&attr, address.c_str());
    return request;
}

// With noopener, window.open returns null even when the tab opens, so true only means the browser
// was asked.
bool BrowserLinkOpener::Launch(const std::string& link) {
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    return EM_ASM_INT(
               {
                   var w = window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
                   return 1;
               },
               link.c_str()) != 0;
    // clang-format on
}

}  // namespace eng::web
