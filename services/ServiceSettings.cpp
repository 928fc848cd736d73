#include "services/ServiceSettings.h"

#include <algorithm>
#include <cctype>

namespace {

std::string WebLink(const eng::ContentNode& node, const char* key) {
    std::string link = node.String(key);
    if (!IsWebLink(link)) node.Fail(key, "not an http or https address");
    return link;
}

std::string Identifier(const eng::ContentNode& node, const char* key) {
    std::string id = node.String(key);
    if (id.empty()) node.Fail(key, "empty");
    return id;
}

}  // namespace

bool IsWebLink(const std::string& link) {
    std::string lower(link.size(), '\0');
    std::transform(link.begin(), link.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t rest = 0;
    if (lower.starts_with("https://"))
        rest = 8;
    else if (lower.starts_with("http://"))
        rest = 7;
    else
        return false;
    // A host must follow, and nothing the opener could read as an option or a second word.
    if (rest >= link.size() || link[rest] == '/') return false;
    return std::none_of(link.begin(), link.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

ServiceSettings ReadServiceSettings(const eng::ContentNode& file) {
    ServiceSettings s;
    s.formAddress = WebLink(file, "formAddress");
    s.storeLink = WebLink(file, "storeLink");
    s.chatLink = WebLink(file, "chatLink");
    s.attributionKey = file.String("attributionKey");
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
