#pragma once
// What there is to draw: every enabled renderer, particle system, light, world text, star field
// and image effect of one engine, in the order they were enabled. Components add and remove
// themselves (OnEnable / OnDisable); the renderer walks these lists after Engine::Step instead
// of searching the scene.
#include <vector>

namespace eng {

class Engine;
class Renderer;
class ParticleSystem;
class Light;
class TextMesh;
class StarField;
class ImageEffect;

class RenderRegistry {
public:
    // The engine's registry (made on first use and kept as an engine service).
    static RenderRegistry& Of(Engine& engine);

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<TextMesh*>& textMeshes() const { return textMeshes_; }
    const std::vector<StarField*>& starFields() const { return starFields_; }
    const std::vector<ImageEffect*>& imageEffects() const { return imageEffects_; }

    void Add(Renderer* r) { AddTo(renderers_, r); }
    void Remove(Renderer* r) { RemoveFrom(renderers_, r); }
    void Add(ParticleSystem* p) { AddTo(particleSystems_, p); }
    void Remove(ParticleSystem* p) { RemoveFrom(particleSystems_, p); }
    void Add(Light* l) { AddTo(lights_, l); }
    void Remove(Light* l) { RemoveFrom(lights_, l); }
    void Add(TextMesh* t) { AddTo(textMeshes_, t); }
    void Remove(TextMesh* t) { RemoveFrom(textMeshes_, t); }
    void Add(StarField* s) { AddTo(starFields_, s); }
    void Remove(StarField* s) { RemoveFrom(starFields_, s); }
    void Add(ImageEffect* e) { AddTo(imageEffects_, e); }
    void Remove(ImageEffect* e) { RemoveFrom(imageEffects_, e); }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Light*> lights_;
    std::vector<TextMesh*> textMeshes_;
    std::vector<StarField*> starFields_;
    std::vector<ImageEffect*> imageEffects_;
};

}  // namespace eng
