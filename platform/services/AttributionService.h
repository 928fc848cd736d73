#pragma once
// The install-attribution service: told of every start and every return to the game. Ours is
// local: a client per API key that counts its connects; nothing is sent anywhere and nothing
// in the game reads it back but the headless state.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

class AttributionClient {
public:
    // The app started or came back.
    void Connect();
    int connects() const;

private:
    mutable std::mutex mutex_;
    int connects_ = 0;
};

class AttributionService {
public:
    // The one client for this key (made on first use).
    AttributionClient& GetClient(const std::string& apiKey);
    // Connects across every client.
    int TotalConnects() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<AttributionClient>> clients_;
};

}  // namespace eng
