/*
 * Hands out one connect counter per API key and sums them on request. The service's mutex guards
 * the map and each client's own mutex guards its count.
 */
#include "platform/services/AttributionService.h"

namespace eng {

void AttributionClient::Connect() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++connects_;
}

int AttributionClient::connects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connects_;
}

AttributionClient& AttributionService::GetClient(const std::string& apiKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A new key gets a null entry here, filled on the next line. The map owns clients by pointer
    // and never drops one, so the returned reference lasts as long as the service.
    std::unique_ptr<AttributionClient>& client = clients_[apiKey];
    if (!client) client = std::make_unique<AttributionClient>();
    return *client;
}

int AttributionService::TotalConnects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int total = 0;
    // Locks nest from service to client; Connect takes only the client's, so the order is never
    // reversed.
    for (const auto& [key, client] : clients_)
        total += client->connects();
    return total;
}

}  // namespace eng
