#pragma once
// The web form post: fields sent URL-encoded with the POST method. The request runs on a
// worker thread; the caller polls its FormPostRequest from the main loop (a routine waits a
// frame at a time), so nothing of the result is touched off the main thread but the request.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Worker.h"

namespace eng {

struct FormField {
    std::string name;
    std::string value;
};

// name=value pairs joined by '&'; letters, digits and "-._~" stay, a blank becomes '+', every
// other byte is %XX (upper-case hex), as browsers send a form.
std::string EncodeForm(const std::vector<FormField>& fields);

// The state of one post, shared between the worker and the main loop.
class FormPostRequest {
public:
    bool Done() const;
    // Empty when the post was answered with a success status. Never names the address.
    std::string Error() const;
    // The post was given up before the server answered (the program is quitting): it may or
    // may not have reached the server.
    bool Cancelled() const;
    void Finish(std::string error, bool cancelled = false);

private:
    mutable std::mutex mutex_;
    bool done_ = false;
    bool cancelled_ = false;
    std::string error_;
};

class IFormPoster {
public:
    virtual ~IFormPoster() = default;
    virtual std::shared_ptr<FormPostRequest> Post(const std::string& address,
                                                  const std::vector<FormField>& fields) = 0;
};

// Posts with libcurl, one worker thread a request. The destructor gives up the posts under way
// (libcurl's progress callback aborts them; it is called at least once a second while a
// server keeps silent) and waits for their threads: quitting never waits out the timeout.
class CurlFormPoster : public IFormPoster {
public:
    explicit CurlFormPoster(long timeoutSeconds = 30);
    ~CurlFormPoster() override;
    std::shared_ptr<FormPostRequest> Post(const std::string& address,
                                          const std::vector<FormField>& fields) override;
    // Gives up every post under way and every later one.
    void CancelAll();

private:
    long timeoutSeconds_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace eng
