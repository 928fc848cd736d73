#pragma once
// How the offers reach the rewarded adverts: whether one is ready, and show one with a callback
// for its result (which may come twice for one showing: Skip, then Success). The scene wires
// it to the advert hub; tests give scripted ones. Empty parts mean no advert is ever ready.
#include <functional>

#include "services/AdResult.h"

struct AdAccess {
    std::function<bool()> ready;
    std::function<void(std::function<void(AdResult)>)> show;

    bool Ready() const { return ready && ready(); }
    void Show(std::function<void(AdResult)> callback) const {
        if (show) show(std::move(callback));
    }
};
