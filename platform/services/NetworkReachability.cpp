#include "platform/services/NetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
// A page sees no interfaces; the browser says whether it has a network. Under node (the
// headless program) the interfaces are read as on the desktop: one that is not loopback.
bool InterfaceReachability::Reachable() const {
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    return EM_ASM_INT({
        if (typeof navigator !== "undefined" && "onLine" in navigator) return navigator.onLine ? 1 : 0;
        if (typeof process === "undefined" || !process.versions || !process.versions.node) return 0;
        var all = require("os").networkInterfaces();
        for (var name in all)
            for (var i = 0; i < all[name].length; ++i)
                if (!all[name][i].internal) return 1;
        return 0;
    }) != 0;
    // clang-format on
}
#else
bool InterfaceReachability::Reachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        const unsigned flags = a->ifa_flags;
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}
#endif

}  // namespace eng

namespace eng {

bool ScriptedReachability::Reachable() const {
    // The mode is read once, so a change from another thread cannot split the decision.
    switch (mode_.load()) {
        case Mode::On:
            return true;
        case Mode::Off:
            return false;
        case Mode::Auto:
            break;
    }
    return real_.Reachable();
}

}  // namespace eng
