/*
 * Publishes the scene's bounce curve through a PlanetBehaviour static as it wakes.
 */
#include "planets/PlanetStaticSetter.h"

#include "planets/PlanetBehaviour.h"

void PlanetStaticSetter::Awake() {
    PlanetBehaviour::ResourceGenAnim = ResourceGenerationBounceAnimation;
}
