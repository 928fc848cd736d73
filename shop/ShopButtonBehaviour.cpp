/*
 * Carries a planet shop button from setup to unlocking. The setup overloads bind the click, store
 * level, price and lock state, then call UpdatePlanetUI, which writes the labels and ends in
 * ApplyLook. ApplyLook picks the look by comparing the ledger's Matter with currentPrice, and
 * UpdateButtonInteractability turns that look into whether the button can be pressed. Ledger
 * updates repeat this check and refresh the yield text. Level, unlocked and offered_ must be
 * stored before the labels are refreshed, because the text depends on them.
 */
#include "core/NumberFormat.h"
#include "shop/ShopButtonBehaviour.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "economy/ResourceManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/NumberText.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/ShopBehaviour.h"

namespace {
void SetLayerRecursive(eng::GameObject* go, int layer) {
    go->layer = layer;
    for (eng::Transform* ch : go->transform().children())
        SetLayerRecursive(ch->gameObject(), layer);
}

// The template's own mesh holder and renderer: on the template object or its first child that has
// one.
const eng::MeshFilter* TemplateMesh(const PlanetBehaviour* planet) {
    return planet ? planet->gameObject()->GetComponentInChildren<eng::MeshFilter>(true) : nullptr;
}
const eng::MeshRenderer* TemplateRenderer(const PlanetBehaviour* planet) {
    return planet ? planet->gameObject()->GetComponentInChildren<eng::MeshRenderer>(true) : nullptr;
}
}  // namespace

// The copied pointers still name the original's placeholder, shop and model. Clearing them keeps a
// copy from repainting the button it came from before Awake and a setup call give it its own.
void ShopButtonBehaviour::OnCloned() {
    placeholderMeshFilter = nullptr;
    placeholderMeshRenderer = nullptr;
    shop_ = nullptr;
    offered_ = nullptr;
    model_ = nullptr;
}

void ShopButtonBehaviour::References(eng::ReferenceVisitor& refs) {
    refs(button, priceLabel, nameLabel, rateLabel, levelLabel, massLabel, iconTransform, priceTag,
         priceIcon);
}

void ShopButtonBehaviour::Awake() {
    if (ResourceManager* ledger = resourceManager.get())
        resourceUpdate_ = ledger->OnResourceUpdate.Subscribe([this] { OnResourceUpdate(); });
    UpdateButtonInteractability();
    // The quick-buy setup later fills this empty holder with a template's mesh. The list setup
    // points both placeholder fields at its own model instead.
    if (iconTransform) {
        eng::GameObject* holder = engine().CreateObject("Placeholder", iconTransform);
        holder->transform().localPosition = eng::vec3(0.0f);
        holder->layer = kIconLayer;
        placeholderMeshFilter = holder->AddComponent<eng::MeshFilter>();
        placeholderMeshRenderer = holder->AddComponent<eng::MeshRenderer>();
    }
}

void ShopButtonBehaviour::OnDestroy() {
    // The handler captures this, so the connection must not outlive the button.
    resourceUpdate_.Reset();
}

void ShopButtonBehaviour::OnResourceUpdate() {
    UpdateButtonInteractability();
    // The yield follows the multipliers, which change without a new price.
    ShowRate();
}

void ShopButtonBehaviour::SetClick(ShopBehaviour* shop, int planetLevel, bool clickSound) {
    shop_ = shop;
    if (!button) return;
    // A button can be set up more than once; without the clear, one click would also run the
    // handlers bound for earlier levels.
    button->onClick.Clear();
    // The shop is looked up through the Ref at click time, so a click after it is gone buys
    // nothing. The sound plays whether or not the purchase went through.
    eng::Ref<ShopBehaviour> target(shop);
    button->onClick.SubscribeForever([target, planetLevel, clickSound, sounds = audioManager] {
        if (ShopBehaviour* s = target.get()) s->BuyPlanet(planetLevel);
        if (clickSound)
            if (AudioManager* audio = sounds.get()) audio->Play("Click");
    });
}

void ShopButtonBehaviour::SetupPlanetButton(ShopBehaviour* shop, eng::GameObject* iconModel,
                                            int planetLevel, double price) {
    SetClick(shop, planetLevel, true);
    if (iconModel) {
        placeholderMeshFilter = iconModel->GetComponent<eng::MeshFilter>();
        placeholderMeshRenderer = iconModel->GetComponent<eng::MeshRenderer>();
        iconModel->layer = kIconLayer;
        // Parenting and centring come before FitModel, which measures in the icon's space and
        // scales about the model's origin.
        if (iconTransform) iconModel->transform().SetParent(iconTransform, false);
        iconModel->transform().localPosition = eng::vec3(0.0f);
        std::vector<eng::MeshRenderer*> renderers;
        iconModel->GetComponentsInChildren<eng::MeshRenderer>(renderers, true);
        for (eng::MeshRenderer* r : renderers) {
            r->gameObject()->layer = kIconLayer;
            // Slots are swapped rather than the materials edited, so other objects sharing those
            // materials keep their look.
            for (auto& slot : r->materials)
                slot = HiddenMaterial;
        }
        SetLayerRecursive(iconModel, kIconLayer);
        FitModel(*iconModel);
    }
    model_ = iconModel;
    offered_ = nullptr;
    unlocked = false;
    level = planetLevel;
    type = ButtonType::Planet;
    UpdatePlanetUI(price);
}

void ShopButtonBehaviour::SetupPlanetButton(ShopBehaviour* shop,
                                            const PlanetBehaviour* planetTemplate, int planetLevel,
                                            double price) {
    SetClick(shop, planetLevel, false);
    if (placeholderMeshFilter && placeholderMeshRenderer) {
        const eng::MeshFilter* mesh = TemplateMesh(planetTemplate);
        const eng::MeshRenderer* look = TemplateRenderer(planetTemplate);
        placeholderMeshFilter->mesh = mesh ? mesh->mesh : nullptr;
        placeholderMeshRenderer->materials =
            look ? look->materials : std::vector<std::shared_ptr<eng::Material>>{};
        // The scale is set in both cases because one placeholder serves successive offers: a
        // planet after a moon must go back from 1.75 to 1.
        bool moon = planetTemplate && planetTemplate->moon;
        placeholderMeshRenderer->transform().localScale = eng::vec3(moon ? 1.75f : 1.0f);
    }
    offered_ = planetTemplate;
    unlocked = true;
    level = planetLevel;
    type = ButtonType::Planet;
    UpdatePlanetUI(price);
    UpdateButtonInteractability();
}

void ShopButtonBehaviour::SetupPlanetButton(ShopBehaviour* shop, int planetLevel, double price) {
    SetClick(shop, planetLevel, false);
    offered_ = nullptr;
    type = ButtonType::Planet;
    level = planetLevel;
    unlocked = true;
    UpdatePlanetUI(price);
    UpdateButtonInteractability();
}

void ShopButtonBehaviour::UpdatePlanetUI(double price) {
    currentPrice = price;
    if (unlocked) {
        if (nameLabel) nameLabel->SetText(PlanetName());
        if (priceLabel) priceLabel->SetText(NumberFormat::CurrencyToString(price));
    } else {
        if (nameLabel) nameLabel->SetText("???");
        if (priceLabel) priceLabel->SetText("Locked");
    }
    // With -1 stored, ShowRate's comparison fails for a yield of 0 or more, so the label is
    // rewritten even when the rate is unchanged.
    shownRate_ = -1.0;
    ShowRate();
    if (massLabel)
        massLabel->SetText("Mass : " +
                           NumberFormat::CurrencyToString(PlanetBehaviour::MassForLevel(level)));
    if (levelLabel) levelLabel->SetText(eng::FormatInt(level + 1));
    ApplyLook();
}

void ShopButtonBehaviour::ShowRate() {
    if (!rateLabel) return;
    ResourceManager* ledger = resourceManager.get();
    double rate = ledger ? ledger->GetResourceRateForLevel(level) : 0.0;
    if (rate == shownRate_) return;
    shownRate_ = rate;
    rateLabel->SetText(NumberFormat::CurrencyToString(rate) + " / orbit");
}

// The quick-buy offer wins; otherwise level indexes the shop's planet list. The result is null
// without a shop or list, or for a level outside it, so callers must check.
const PlanetBehaviour* ShopButtonBehaviour::LevelTemplate() const {
    if (offered_) return offered_;
    const ProgressionData* progression = shop_ ? shop_->PlanetProgressionData : nullptr;
    if (progression && level >= 0 && level < progression->GetNumberOfLevels())
        return progression->GetObjectForLevel(level);
    return nullptr;
}

std::string ShopButtonBehaviour::PlanetName() const {
    const PlanetBehaviour* planet = LevelTemplate();
    if (planet && !planet->gameObject()->name.empty()) return planet->gameObject()->name;
    return "Planet " + eng::FormatInt(level + 1);
}

void ShopButtonBehaviour::FitModel(eng::GameObject& model) const {
    if (iconFitRadius <= 0.0f || !iconTransform) return;
    // The farthest point of any of the model's meshes (a ring reaches past its planet).
    const eng::mat4 toIcon = iconTransform->worldToLocalMatrix();
    std::vector<eng::MeshFilter*> meshes;
    model.GetComponentsInChildren<eng::MeshFilter>(meshes, true);
    float reach = 0.0f;
    for (eng::MeshFilter* f : meshes) {
        if (!f->mesh) continue;
        // Brings mesh points through the part's world placement into icon units, so nested offsets
        // and scales count towards the reach.
        const eng::mat4 m = toIcon * f->transform().localToWorldMatrix();
        for (const eng::vec3& p : f->mesh->positions())
            reach = std::max(reach, glm::length(eng::vec3(m * eng::vec4(p, 1.0f))));
    }
    // Only shrinks: with a radius of 2 and a reach of 5 the scale is multiplied by 0.4, putting
    // the farthest point at 2, while a reach of 1.5 changes nothing. A model without mesh points
    // has reach 0 and skips the division.
    if (reach > iconFitRadius) model.transform().localScale *= iconFitRadius / reach;
}

void ShopButtonBehaviour::ApplyLook() {
    if (!unlocked)
        look_ = Look::Locked;
    else {
        ResourceManager* ledger = resourceManager.get();
        double matter = ledger ? ledger->GetResourceAmount(Resource::Matter) : 0.0;
        // Having exactly the price is enough: at a price of 133, Matter of 133 is Buyable and 132
        // is Unaffordable. Without a ledger, Matter counts as 0.
        look_ = matter >= currentPrice ? Look::Buyable : Look::Unaffordable;
    }
    const TagColors& c = look_ == Look::Buyable        ? buyableColors
                         : look_ == Look::Unaffordable ? unaffordableColors
                                                       : lockedColors;
    if (priceTag) priceTag->color = c.tag;
    if (priceLabel) priceLabel->color = c.text;
    if (priceIcon) priceIcon->color = c.text;
}

void ShopButtonBehaviour::Unlock() {
    unlocked = true;
    UpdateButtonInteractability();
    if (type == ButtonType::Planet) {
        UpdatePlanetUI(currentPrice);
        const PlanetBehaviour* planet = LevelTemplate();
        if (planet && model_) {
            // The model is a copy of the template's look, part for part: each part takes its
            // own counterpart's materials (a ring keeps its see-through look).
            std::vector<eng::MeshRenderer*> from, to;
            planet->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(from, true);
            model_->GetComponentsInChildren<eng::MeshRenderer>(to, true);
            // Parts are paired by index, so both hierarchies must list their renderers in the same
            // order; the double bound stops at the shorter list.
            for (std::size_t i = 0; i < to.size() && i < from.size(); ++i)
                to[i]->materials = from[i]->materials;
        }
    } else if (priceLabel) {
        priceLabel->SetText(NumberFormat::CurrencyToString(currentPrice));
    }
}

void ShopButtonBehaviour::UpdateButtonInteractability() {
    ApplyLook();
    // Relies on the look_ that ApplyLook has just set; Locked and Unaffordable both disable the
    // button.
    if (button) button->SetInteractable(look_ == Look::Buyable);
}
