#pragma once
// The page's outside services: the form post through the browser's fetch, links opened by the
// browser in a new tab.
#include "platform/services/FormPost.h"
#include "platform/services/LinkOpener.h"

namespace eng::web {

// Posts with emscripten_fetch: the browser sends it off the main thread and answers on it, so
// no worker is needed. Only http and https addresses go out.
class FetchFormPoster : public IFormPoster {
public:
    explicit FetchFormPoster(unsigned timeoutMs = 30000) : timeoutMs_(timeoutMs) {}
    std::shared_ptr<FormPostRequest> Post(const std::string& address,
                                          const std::vector<FormField>& fields) override;

private:
    unsigned timeoutMs_;
};

// A new browser tab, without a handle back to the game's page.
class BrowserLinkOpener : public LinkOpener {
protected:
    bool Launch(const std::string& link) override;
};

}  // namespace eng::web
