#pragma once
// The outside identifiers: where the feedback form is posted, the store and chat links, the
// attribution key and the advert ids. They live in content/services.json (a deployment
// replaces that file, or points --content-dir at its own folder); none is written into the
// program, and none is ever logged, a fault names the key alone.
#include <string>

#include "platform/Content.h"

struct AdAccountIds {
    std::string applicationId;
    std::string rewardedUnitId;
};

// The form's field keys: the device identifier, the number of stars, the comment.
struct FormFieldKeys {
    std::string device;
    std::string rating;
    std::string comment;
};

struct ServiceSettings {
    std::string formAddress;  // http or https address the form is posted to
    FormFieldKeys formFields;
    std::string storeLink;       // the game's store page (http or https)
    std::string chatLink;        // the invite to the game's public chat (http or https)
    std::string attributionKey;  // 32 upper-case letters and digits
    AdAccountIds adverts;
};

// Reads content/services.json (or the node given); a missing key, a wrong type, a link that is
// not http(s) or a malformed key throws an eng::ContentError naming the key, never its value.
ServiceSettings ReadServiceSettings(const eng::ContentNode& file);
ServiceSettings ReadServiceSettings();

// The form's texts, content/feedback.json.
struct FeedbackTexts {
    std::string formTitle, formText, commentLabel, commentPlaceholder, gemsLabel, submit, sending,
        thanksTitle, thanksText, chatButton, praiseTitle, praiseText, storeButton, close,
        noConnectionTitle, noConnectionText, ok;
    int commentLimit = 0;  // characters
};

FeedbackTexts ReadFeedbackTexts(const eng::ContentNode& file);
