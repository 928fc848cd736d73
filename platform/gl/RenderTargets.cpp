/*
 * Keeps a colour texture and framebuffer, with an optional depth and stencil buffer, for each
 * render texture a camera draws into. Get looks a target up by its owner, rebuilds it through Make
 * when the size or depth setting differs, and publishes the colour texture in frontHandle. Find
 * searches by name instead and changes nothing. Targets hold their owners weakly, so Trim can
 * notice that a render texture is gone and free its GL objects.
 */
#include "platform/gl/RenderTargets.h"

#include "platform/gl/GlApi.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Log.h"

namespace eng::gl {

bool RenderTargets::Make(Target& t, int w, int h, bool depth) {
    // Make also serves resizing, so the old objects go first; the new storage starts with
    // undefined contents, so a kept picture no longer holds.
    Free(t);
    t.stillValid = false;
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Framebuffer " + std::to_string(w) + "x" + std::to_string(h) +
                   " is not complete");
        // Free sets fbo back to 0, which makes the next Get try again.
        Free(t);
    }
    return ok;
}

void RenderTargets::Free(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
    t.width = t.height = 0;
}

RenderTargets::Target* RenderTargets::Get(const std::shared_ptr<RenderTexture>& rt,
                                          std::int64_t frame) {
    if (!rt) return nullptr;
    // A size of 0 becomes 1 and 5000 becomes 4096, so the target can differ from what the texture
    // asks for; its own width and height are the ones to use.
    int w = std::clamp(rt->width, 1, 4096), h = std::clamp(rt->height, 1, 4096);
    Target* t = nullptr;
    for (auto& p : targets_)
        if (p->owner.lock() == rt) t = p.get();
    if (!t) {
        targets_.push_back(std::make_unique<Target>());
        t = targets_.back().get();
        t->owner = rt;
    }
    if (t->width != w || t->height != h || !t->fbo || (t->depth != 0) != rt->depthBuffer)
        if (!Make(*t, w, h, rt->depthBuffer)) return nullptr;
    t->name = rt->name;
    t->lastUsed = frame;
    rt->frontHandle = t->color;
    return t;
}

unsigned RenderTargets::Find(std::string_view name, int* w, int* h) const {
    const Target* best = nullptr;
    // Names need not be unique: the target with the latest lastUsed wins, and on a tie the earlier
    // one in the list.
    for (const auto& p : targets_)
        if (p->name == name && p->fbo && (!best || p->lastUsed > best->lastUsed)) best = p.get();
    if (!best) return 0;
    if (w) *w = best->width;
    if (h) *h = best->height;
    return best->color;
}

void RenderTargets::Trim(std::int64_t frame) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if ((*it)->owner.expired() || frame - (*it)->lastUsed > 300) {
            // A living owner must not keep the number of a deleted texture.
            if (auto rt = (*it)->owner.lock()) rt->frontHandle = 0;
            Free(**it);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderTargets::Release() {
    for (auto& t : targets_)
        Free(*t);
    targets_.clear();
}

}  // namespace eng::gl
