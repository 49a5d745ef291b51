#pragma once

#include "build_pipeline.h"
#include "png_image.h"
#include "xml_element.h"

namespace engine {

// A picture of the system a mod document makes, seen from above: the star in the
// middle in its StarColor, and around it each planet and asteroid type's orbit band
// as a ring segment of its own, in its AtmosphereColor, on a shared scale from the
// star to the farthest orbit. A planet sits in the middle of its segment with its
// moons (the planet types its ChildTypes list) beside it; asteroid fields are thin
// speckles, as they may lie anywhere in their band.
// The moon duplicates get no segment. Types whose orbit does not read are left out;
// a colour that does not read takes the category's. Only integer arithmetic and
// correctly rounded operations decide pixels, so every system gives the same bytes.
RgbImage orbit_picture(const Element& mod_root, const MoonOrigins& moons, int size = 512);

}  // namespace engine
