/*
 * Gives each shop icon its own render texture, filled by the icon's camera and shown by its image,
 * and switches that camera off while the icon lies outside the viewport.
 */
#include "shop/ShopIconView.h"

#include <atomic>
#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/render/Light.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void ShopIconView::OnCloned() {
    texture_.reset();
}

void ShopIconView::References(eng::ReferenceVisitor& refs) {
    refs(iconCamera, iconImage, viewport, iconLight);
}

void ShopIconView::Awake() {
    static std::atomic<int> next{1};
    texture_ = std::make_shared<eng::RenderTexture>();
    texture_->width = texture_->height = textureSize;
    // The counter keeps names distinct, as the image finds its picture by name.
    texture_->name = "shop-icon-" + eng::FormatInt(next.fetch_add(1));
    if (iconCamera) iconCamera->targetTexture = texture_;
    if (iconImage) iconImage->sprite = "rt:" + texture_->name;
}

void ShopIconView::LateUpdate() {
    // A lightRange of 10 at a world scale of 0.5 gives a range of 5.
    if (iconLight) iconLight->range = lightRange * iconLight->transform().lossyScale().x;
    if (!iconCamera || !viewport || !iconImage) return;
    auto* rt = iconImage->GetComponent<eng::RectTransform>();
    if (!rt) return;
    eng::vec2 iconMin, iconMax, viewMin, viewMax;
    eng::ScreenBox(*rt, iconMin, iconMax);
    eng::ScreenBox(*viewport, viewMin, viewMax);
    // The boxes must overlap on both axes; merely touching edges count as hidden.
    bool visible = iconMax.x > viewMin.x && iconMin.x < viewMax.x && iconMax.y > viewMin.y &&
                   iconMin.y < viewMax.y;
    if (iconCamera->enabled() != visible) iconCamera->SetEnabled(visible);
}
