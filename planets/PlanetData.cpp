/*
 * Joins a planet's three integers with commas, so a default-built planet reads 0,-1,0.
 */
#include "planets/PlanetData.h"

#include "platform/save/NumberText.h"

std::string PlanetData::ToString() const {
    return eng::FormatInt(planetLevel) + "," + eng::FormatInt(planetOrbit) + "," +
           eng::FormatInt(planetNode);
}
