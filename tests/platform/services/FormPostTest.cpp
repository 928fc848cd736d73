#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/FormPost.h"
#include "tests/platform/services/FormServer.h"

namespace {

// The request runs on the poster's worker; the test waits for its answer (the destructor of
// the poster would give it up).
std::string PostAndWait(const std::string& url, const std::vector<eng::FormField>& fields) {
    std::shared_ptr<eng::FormPostRequest> request;
    {
        eng::CurlFormPoster poster(10);
        request = poster.Post(url, fields);
        while (!request->Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(request->Cancelled());
    return request->Error();
}

}  // namespace

// Whatever a player types reaches the form service as typed.
TEST(FormPostTest, HostileValuesArriveIntactAtARealServer) {
    // Unencoded, the first value would make the body entry.3=a&b=c, which ParseForm splits into
    // entry.3=a and b=c.
    const char* comments[] = {
        "a&b=c",
        "100% + 50%20 = %zz",
        "\"double\" and 'single' quotes",
        "line one\nline two\r\nline three",
        "ünïcødé ★ 日本語 🚀",
        "plain words with  spaces ",
        "?#;/:@[]!$()*,",
        "",
    };
    FormServer server(200);
    // Eight requests stay under the server's default limit of 16, and waiting for each keeps the
    // records in the order of comments.
    for (const char* comment : comments) {
        const std::vector<eng::FormField> fields{
            {"entry.1", "device-id"}, {"entry.2", "4"}, {"entry.3", comment}};
        EXPECT_EQ(PostAndWait(server.Url(), fields), "") << comment;
    }
    const std::vector<FormServer::Request> got = server.Requests();
    ASSERT_EQ(got.size(), std::size(comments));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].method, "POST");
        EXPECT_EQ(got[i].path, "/form");
        EXPECT_EQ(got[i].contentType, "application/x-www-form-urlencoded");
        const std::vector<std::pair<std::string, std::string>> expected{
            {"entry.1", "device-id"}, {"entry.2", "4"}, {"entry.3", comments[i]}};
        EXPECT_EQ(got[i].fields, expected) << "body: " << got[i].body;
    }
}

// A server that answers with an error still got the post; the error text says what failed
// and never where the form lives.
TEST(FormPostTest, FailuresGiveAnErrorTextWithoutTheAddress) {
    FormServer failing(500);
    const std::string serverError = PostAndWait(failing.Url("/secret-form"), {{"a", "b"}});
    EXPECT_NE(serverError.find("500"), std::string::npos) << serverError;
    EXPECT_EQ(failing.Requests().size(), 1u);

    std::string closedUrl;
    {
        // With a limit of 0 the server thread ends at once, and the end of the block closes the
        // socket, so nothing listens on that port.
        FormServer gone(200, 0);
        closedUrl = gone.Url("/secret-form");
    }
    const std::string refused = PostAndWait(closedUrl, {{"a", "b"}});
    EXPECT_FALSE(refused.empty());

    for (const std::string& error : {serverError, refused}) {
        EXPECT_EQ(error.find("127.0.0.1"), std::string::npos) << error;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }
}

TEST(FormPostTest, OnlyWebAddressesAreTried) {
    const std::string error = PostAndWait("file:///etc/hostname", {{"a", "b"}});
    EXPECT_FALSE(error.empty());
}

// A server that takes the connection and never answers: the poster's end (the program quitting)
// gives the post up instead of waiting out its timeout, and says so.
TEST(FormPostTest, QuittingGivesUpAPostTheServerNeverAnswers) {
    SilentServer silent;
    std::shared_ptr<eng::FormPostRequest> request;
    {
        eng::CurlFormPoster poster(30);
        request = poster.Post(silent.Url(), {{"a", "b"}});
        silent.WaitForConnection();
    }
    EXPECT_TRUE(request->Done());
    EXPECT_TRUE(request->Cancelled()) << request->Error();
    EXPECT_FALSE(request->Error().empty());
}
