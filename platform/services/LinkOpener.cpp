/*
 * Checks that a link is a web link, then starts a separate program with it and returns without
 * waiting for that program.
 */
#include "platform/services/LinkOpener.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>

#include "platform/Log.h"
#include "platform/Worker.h"
#include "platform/services/WebLink.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace eng {

bool LinkOpener::Open(const std::string& link) {
    if (!IsWebLink(link)) {
        Log::Warning("Only http and https links are opened; the link was refused.");
        return false;
    }
    return Launch(link);
}

#ifndef __EMSCRIPTEN__
bool DesktopLinkOpener::Launch(const std::string& link) {
    // The argument array needs writable characters, hence the local copies.
    std::string program = program_, argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("The link could not be opened: " + std::string(std::strerror(error)));
        return false;
    }
    // An ended child stays a zombie until it is waited for. EINTR only means a signal broke the
    // wait, so it is repeated.
    Worker([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif

}  // namespace eng
