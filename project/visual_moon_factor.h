#pragma once

#include <string>
#include <string_view>

namespace project {

// The factor a moon's resources get from the factor fields as typed: "auto" (any
// letter case) or empty gives 1 / moon diameter factor (1.0 unless that is above 0);
// any other number is used as it stands, a negative one included; 1.0 when a needed
// text does not read.
double effective_moon_resource_factor(std::string_view resource_factor_text, std::string_view diameter_factor_text);

// The header of a moon's effective column in `lang`: "Effektiv (x2.5)" in German.
std::string effective_header(double factor, std::string_view lang);

}  // namespace project
