/*
 * Keeps one reward's selected state, its button's tint and its click listener in step, and passes
 * clicks on to the panel. Toggle changes the button first, then the panel's set of chosen kinds,
 * and last the panel's count.
 */
#include "progression/LevelUpReward.h"

#include "core/AudioManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progression/LevelUpRewardButton.h"
#include "progression/LevelUpRewardPanel.h"

namespace {
constexpr eng::vec4 kSelectedTint{0.5f, 0.5f, 0.5f, 1.0f};
constexpr eng::vec4 kNormalTint{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void LevelUpReward::SetSelected(bool value) {
    selected = value;
    if (!RewardButton || !RewardButton->Button) return;
    eng::Button* button = RewardButton->Button;
    if (eng::Graphic* image = button->targetGraphic.get())
        image->color = value ? kSelectedTint : kNormalTint;
    // Cleared first, since repeated calls would otherwise stack listeners and one click would
    // toggle several times.
    button->onClick.Clear();
    button->onClick.SubscribeForever([this] { Toggle(); });
}

void LevelUpReward::Toggle() {
    if (AudioManager* audio = Handler ? Handler->audioManager.get() : nullptr) audio->Play("Click");
    if (!Handler) return;
    if (selected) {
        SetSelected(false);
        if (HasFlag(Handler->CurrentlySelected(), Type)) {
            Handler->RemoveFromSelection(Type);
            Handler->SetSelectedCount(Handler->SelectedCount() - 1);
        }
    } else {
        SetSelected(true);
        // A second entry of a kind already chosen selects its button but does not count.
        if (HasFlag(Handler->CurrentlySelected(), Type)) return;
        // The kind must be in the selection before the count rises, because SetSelectedCount may
        // claim the selection at once.
        Handler->AddToSelection(Type);
        Handler->SetSelectedCount(Handler->SelectedCount() + 1);
    }
}
