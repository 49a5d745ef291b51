#pragma once

#include "build_pipeline.h"
#include "png_image.h"
#include "xml_element.h"

namespace engine {

// A picture of a mod document's orbits: one row per planet and asteroid type with
// its orbit band (planets blue, asteroids brown) on a shared axis from 0 to the
// largest orbit, and below, on an axis of their own, the moon duplicates' bands.
// Quarter lines mark the axes. Types whose orbit does not read are left out.
RgbImage orbit_picture(const Element& mod_root, const MoonOrigins& moons, int size = 512);

}  // namespace engine
