#pragma once
// A headless game in a temporary folder, driven line by line through the protocol.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "platform/Content.h"
#include "tests/core/CoreFixture.h"

class ProtocolFixture : public ::testing::Test {
protected:
    TempDir dir;
    app::Options options;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::Protocol> protocol;
    std::stringstream out, err;

    void StartGame(double clockStart, unsigned long long seed) {
        options.headless = true;
        options.dataDir = dir.path().string();
        options.clockStart = clockStart;
        options.seed = seed;
        session = std::make_unique<app::GameSession>(options, true);
        session->Start();
        protocol = std::make_unique<app::Protocol>(*session, out, err);
    }
    void TearDown() override {
        protocol.reset();
        session.reset();
    }
    // Not in TearDown: some cases tear the game down and start it again on the same content.
    ~ProtocolFixture() override { eng::Content::ClearOverrides(); }
    // The purse and prices a script counts on (50 Matter; planets at 10, 13, 17, 22), not the
    // shipped tuning. Given before StartGame.
    static void UseOwnPrices() {
        eng::Content::Override("shop", {{"basePrice", 10}});
        eng::Content::Override("economy", {{"startingResources", {50, 0, 0}}});
    }
    // Runs one line and returns its (last) answer.
    nlohmann::json Run(const std::string& line) {
        out.str("");
        out.clear();
        protocol->Execute(line);
        std::string last, l;
        std::istringstream lines(out.str());
        while (std::getline(lines, l))
            if (!l.empty()) last = l;
        return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
    }
};
