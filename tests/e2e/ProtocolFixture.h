/*
 * Gives derived tests a running game session and turns each protocol line into a JSON answer.
 * StartGame must come before Run, as it builds the session and then the protocol on top of it.
 */
#pragma once
// A headless game in a temporary folder, driven line by line through the protocol.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/Protocol.h"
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
    // The protocol was built on the session, so it goes first; the temporary folder outlasts both.
    void TearDown() override {
        protocol.reset();
        session.reset();
    }
    // Runs one line and returns its (last) answer.
    nlohmann::json Run(const std::string& line) {
        // Drops the answers of earlier lines, so a command that prints nothing yields a null JSON
        // value.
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
