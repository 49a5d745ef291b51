/*
 * Works out the factor for a moon's resources from the two typed factor fields and writes it into
 * the translated column header.
 */
#include "project/visual_moon_factor.h"

#include "engine/text_forms.h"
#include "project/inputs/entry_number.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "project/input_names.h"
#include "project/visual_texts.h"
#include "project/visual_values.h"

#include <algorithm>
#include <cctype>

namespace project {

// A diameter factor of 0.4 with "Auto" gives 1 / 0.4 = 2.5.
double effective_moon_resource_factor(std::string_view resource_factor_text, std::string_view diameter_factor_text) {
    std::string word(engine::trim_blanks(resource_factor_text));
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char of UTF-8 text can hold.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word.empty() || word == "auto") {
        const auto d = read_entry_number(diameter_factor_text);
        if (!d) return 1.0;
        // Keeps zero from being divided by and a negative diameter from giving a negative factor.
        return *d > 0 ? 1.0 / *d : 1.0;
    }
    return read_entry_number(word).value_or(1.0);
}

std::string effective_header(double factor, std::string_view lang) {
    return texts::replace_placeholder(texts::t(lang, visual_texts::EFFECTIVE_HEADER), "{factor}",
                                      significant_text(factor, 3));
}

}  // namespace project
