/*
 * Writes a resource's amount into an interface text each time the ledger announces a change. If no
 * ledger exists when Start runs, nothing is subscribed and the text stays as it was.
 */
#include "core/NumberFormat.h"
#include "economy/ResourceDisplay.h"

#include "platform/ui/Text.h"

void ResourceDisplay::Start() {
    if (ResourceManager* ledger = ResourceManager::Instance()) {
        resourceUpdate_ = ledger->OnResourceUpdate.Subscribe([this] { UpdateDisplay(); });
        // The ledger may have announced itself before this display subscribed.
        UpdateDisplay();
    }
}

void ResourceDisplay::OnDestroy() {
    resourceUpdate_.Reset();
}

void ResourceDisplay::UpdateDisplay() {
    ResourceManager* ledger = ResourceManager::Instance();
    if (!ledger || !resourceDisplay) return;
    buffer_ = NumberFormat::CurrencyToString(ledger->GetResourceAmount(toDisplay));
    // The rate is the ledger's Matter rate whatever toDisplay is, and includes the temporary
    // multiplier.
    if (displayGenerationRate) {
        buffer_ += " (";
        buffer_ += NumberFormat::CurrencyToString(ledger->GetGenerationRate());
        buffer_ += "/sec)";
    }
    resourceDisplay->SetText(buffer_);
}

void ResourceDisplay::References(eng::ReferenceVisitor& refs) {
    refs(resourceDisplay);
}
