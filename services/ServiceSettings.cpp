/*
 * Turns content files into checked settings and texts, so that code using them need not test them
 * again. The node overload of ReadServiceSettings does the reading, with WebLink and Identifier
 * checking single values, and the overload without arguments only picks the file. Reading stops at
 * the first fault, so a caller gets a complete result or an error.
 */
#include "services/ServiceSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/services/WebLink.h"

namespace {

// The failure message describes the rule and leaves the link out, which keeps addresses out of
// logs.
std::string WebLink(const eng::ContentNode& node, const char* key) {
    std::string link = node.String(key);
    if (!eng::IsWebLink(link)) node.Fail(key, "not an http or https address");
    return link;
}

// Only emptiness is tested; the form of an identifier is not.
std::string Identifier(const eng::ContentNode& node, const char* key) {
    std::string id = node.String(key);
    if (id.empty()) node.Fail(key, "empty");
    return id;
}

}  // namespace

ServiceSettings ReadServiceSettings(const eng::ContentNode& file) {
    ServiceSettings s;
    s.formAddress = WebLink(file, "formAddress");
    const eng::ContentNode fields = file.At("formFields");
    s.formFields.device = Identifier(fields, "device");
    s.formFields.rating = Identifier(fields, "rating");
    s.formFields.comment = Identifier(fields, "comment");
    s.storeLink = WebLink(file, "storeLink");
    s.chatLink = WebLink(file, "chatLink");
    s.attributionKey = file.String("attributionKey");
    // The length is compared first, then each character. A key of 31 characters fails, and so does
    // one of 32 with a single lower-case letter or a dash.
    const bool keyShape =
        s.attributionKey.size() == 32 &&
        std::all_of(s.attributionKey.begin(), s.attributionKey.end(), [](unsigned char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    if (!keyShape) file.Fail("attributionKey", "not 32 upper-case letters and digits");
    const eng::ContentNode ads = file.At("adverts");
    s.adverts.applicationId = Identifier(ads, "applicationId");
    s.adverts.rewardedUnitId = Identifier(ads, "rewardedUnitId");
    return s;
}

ServiceSettings ReadServiceSettings() {
    return ReadServiceSettings(eng::ContentNode::File("services"));
}

// Texts are taken as they are, with no test for empty ones. Only the comment limit has a range.
FeedbackTexts ReadFeedbackTexts(const eng::ContentNode& file) {
    FeedbackTexts t;
    t.formTitle = file.String("formTitle");
    t.formText = file.String("formText");
    t.commentLabel = file.String("commentLabel");
    t.commentPlaceholder = file.String("commentPlaceholder");
    t.gemsLabel = file.String("gemsLabel");
    t.submit = file.String("submit");
    t.sending = file.String("sending");
    t.thanksTitle = file.String("thanksTitle");
    t.thanksText = file.String("thanksText");
    t.chatButton = file.String("chatButton");
    t.praiseTitle = file.String("praiseTitle");
    t.praiseText = file.String("praiseText");
    t.storeButton = file.String("storeButton");
    t.close = file.String("close");
    t.noConnectionTitle = file.String("noConnectionTitle");
    t.noConnectionText = file.String("noConnectionText");
    t.ok = file.String("ok");
    t.commentLimit = file.Int("commentLimit");
    // A limit of 0 or below is refused, so 1 is the smallest that passes.
    if (t.commentLimit < 1) file.Fail("commentLimit", "not a positive whole number");
    return t;
}
