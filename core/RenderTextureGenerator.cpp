/*
 * Creates one render texture in Awake, sized to the screen at that moment, and links camera and
 * image to it, the image through an "rt:" sprite name.
 */
#include "core/RenderTextureGenerator.h"

#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

void RenderTextureGenerator::Awake() {
    texture = std::make_shared<eng::RenderTexture>();
    texture->width = engine().screenWidth;
    texture->height = engine().screenHeight;
    texture->depthBuffer = false;
    // Unique per generator: the picture is found again by name.
    static int made = 0;
    // The counter is shared by all generators: if the third one is called "Map", its texture is
    // "Map-3".
    texture->name = gameObject()->name + "-" + std::to_string(++made);
    if (eng::Camera* camera = input.get()) camera->targetTexture = texture;
    if (eng::Image* image = output.get()) image->sprite = "rt:" + texture->name;
}

void RenderTextureGenerator::References(eng::ReferenceVisitor& refs) {
    refs(input, output);
}
