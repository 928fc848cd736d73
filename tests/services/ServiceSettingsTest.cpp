/*
 * Checks how the service settings are read from JSON: the shipped file, a complete sample, and
 * samples with one value spoiled. Valid supplies the sample and Fault turns a refusal into its
 * message, so the tests can look at which key is named and what the text gives away.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "platform/services/WebLink.h"
#include "services/ServiceSettings.h"

namespace {

// Every value differs from the others, so a reader that mixed up two keys would be caught.
nlohmann::json Valid() {
    return {{"formAddress", "http://127.0.0.1:9/form"},
            {"storeLink", "https://store.example.test/app"},
            {"chatLink", "https://chat.example.test/invite"},
            {"attributionKey", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
            {"adverts", {{"applicationId", "app-1"}, {"rewardedUnitId", "unit-1"}}},
            {"formFields", {{"device", "f.1"}, {"rating", "f.2"}, {"comment", "f.3"}}}};
}

// Returns the message of a refusal, or an empty string when the settings are accepted. Only
// ContentError is caught; another exception escapes and fails the test.
std::string Fault(const nlohmann::json& j) {
    try {
        ReadServiceSettings(eng::ContentNode("content/services.json", j));
        return "";
    } catch (const eng::ContentError& e) {
        return e.what();
    }
}

}  // namespace

TEST(ServiceSettingsTest, ShippedFileReadsWhole) {
    // Drops overrides that an earlier test may have left, so that the shipped content is what gets
    // read.
    eng::Content::ClearOverrides();
    const ServiceSettings s = ReadServiceSettings();
    EXPECT_TRUE(eng::IsWebLink(s.formAddress));
    EXPECT_TRUE(eng::IsWebLink(s.storeLink));
    EXPECT_TRUE(eng::IsWebLink(s.chatLink));
    EXPECT_EQ(s.attributionKey.size(), 32u);
    EXPECT_FALSE(s.adverts.applicationId.empty());
    EXPECT_FALSE(s.adverts.rewardedUnitId.empty());
}

TEST(ServiceSettingsTest, EachValueIsReadFromItsKey) {
    const ServiceSettings s =
        ReadServiceSettings(eng::ContentNode("content/services.json", Valid()));
    EXPECT_EQ(s.formAddress, "http://127.0.0.1:9/form");
    EXPECT_EQ(s.storeLink, "https://store.example.test/app");
    EXPECT_EQ(s.chatLink, "https://chat.example.test/invite");
    EXPECT_EQ(s.attributionKey, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(s.adverts.applicationId, "app-1");
    EXPECT_EQ(s.adverts.rewardedUnitId, "unit-1");
    EXPECT_EQ(s.formFields.device, "f.1");
    EXPECT_EQ(s.formFields.rating, "f.2");
    EXPECT_EQ(s.formFields.comment, "f.3");
}

// A bad value names its key, and the message never carries the value itself.
TEST(ServiceSettingsTest, BadValuesAreRefusedByKeyWithoutTheirValue) {
    // The path is dotted for nested values: the case replaces the whole adverts object, but the
    // message has to name adverts.applicationId.
    struct Case {
        const char* key;
        nlohmann::json value;
        const char* path;
    };
    // The two bad attribution keys fail for different reasons: the first has the right 32
    // characters but lower-case letters, the second is upper case but only 6 long. In the nested
    // cases the word secret sits in a neighbouring valid field, which must stay out of the message
    // as well.
    const Case cases[] = {
        {"formAddress", "ftp://secret-host/form", "formAddress"},
        {"storeLink", "file:///secret/etc", "storeLink"},
        {"chatLink", "https://secret host/with space", "chatLink"},
        {"chatLink", "https:///secretpath", "chatLink"},
        {"attributionKey", "secretlowercasekey00000000000000", "attributionKey"},
        {"attributionKey", "SECRET", "attributionKey"},
        {"formAddress", nullptr, "formAddress"},
        {"adverts", {{"applicationId", ""}, {"rewardedUnitId", "secret"}}, "adverts.applicationId"},
        {"adverts", {{"applicationId", "secret"}}, "adverts.rewardedUnitId"},
        {"formFields",
         {{"device", "secret"}, {"rating", ""}, {"comment", "c"}},
         "formFields.rating"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid sample, so the one replaced value is the only cause
        // of the refusal.
        nlohmann::json j = Valid();
        j[c.key] = c.value;
        const std::string fault = Fault(j);
        EXPECT_NE(fault.find(std::string("content/services.json: ") + c.path + ":"),
                  std::string::npos)
            << c.key << ": " << fault;
        EXPECT_EQ(fault.find("secret"), std::string::npos) << fault;
    }
    // The untouched sample passes, which shows that the refusals above come from the replaced
    // values.
    EXPECT_EQ(Fault(Valid()), "");
}
