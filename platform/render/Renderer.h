#pragma once
// Base of the components that draw with materials: meshes, lines and trails.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace eng {

enum class RendererKind { Mesh, Line, Trail };

class Renderer : public Component {
public:
    // Material slots; shared, so changing one changes every user of it.
    std::vector<std::shared_ptr<Material>> materials;
    int sortingOrder = 0;  // among blended things of the same queue, higher is drawn later
    bool castShadows = false;
    bool receiveShadows = false;

    virtual RendererKind kind() const = 0;
    // World-space box around what is drawn, for culling.
    virtual Bounds bounds() const = 0;

    // The first slot's material.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // Gives every slot the same material (slot count kept, at least one).
    void SetAllMaterials(const std::shared_ptr<Material>& m);

    // Overrides for every slot, or for one slot (which win over the shared ones).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock_; }
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;
    // The colour slot i is drawn with: the slot's block, else the renderer's block, else the
    // material's colour (white without a material).
    vec4 EffectiveColor(int materialIndex) const;
    // Float / vector overrides for slot i, in the same order of precedence.
    bool GetOverride(int materialIndex, std::string_view prop, vec4& out) const;
    bool GetOverride(int materialIndex, std::string_view prop, float& out) const;

    // Drawn this frame (enabled, object active).
    bool isVisible() const { return isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    MaterialPropertyBlock propertyBlock_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
};

}  // namespace eng
