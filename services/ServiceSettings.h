#pragma once
// The outside identifiers: where the feedback form is posted, the store and chat links, the
// attribution key and the advert ids. They live in content/services.json (a deployment
// replaces that file, or points --content-dir at its own folder); none is written into the
// program, and none is ever logged, a fault names the key alone.
#include <string>

#include "platform/Content.h"

struct AdvertIds {
    std::string applicationId;
    std::string rewardedUnitId;
};

struct ServiceSettings {
    std::string formAddress;     // http or https address the form is posted to
    std::string storeLink;       // the game's store page (http or https)
    std::string chatLink;        // the invite to the game's public chat (http or https)
    std::string attributionKey;  // 32 upper-case letters and digits
    AdvertIds adverts;
};

// Reads content/services.json (or the node given); a missing key, a wrong type, a link that is
// not http(s) or a malformed key throws an eng::ContentError naming the key, never its value.
ServiceSettings ReadServiceSettings(const eng::ContentNode& file);
ServiceSettings ReadServiceSettings();

// True for an absolute http:// or https:// address with a host.
bool IsWebLink(const std::string& link);
