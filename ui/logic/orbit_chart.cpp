/*
 * Prepares an orbit and diameter chart without drawing it: rows with a source band and a preview
 * band per quantity, the axis end, pixel positions and texts. The row builders collect the bands
 * from source fields and preview texts, where a value that does not read leaves its band out. The
 * axis end is then computed over the finished rows and scales values to pixels in ChartGeometry.
 */
#include "ui/logic/orbit_chart.h"

#include "engine/fields.h"
#include "engine/text_forms.h"
#include "project/moons.h"
#include "ui/logic/input_names.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace fields = engine::fields;

namespace {

constexpr std::array<ChartQuantity, 2> QUANTITIES = {ChartQuantity::orbit, ChartQuantity::diameter};

struct Keys {
    std::string_view lo_tag, hi_tag;  // in the source
    const char* lo_key;               // in the preview texts
    const char* hi_key;
};

// The source and the preview name the same limits differently; this pairing is what makes their
// two bands comparable.
Keys keys_of(ChartQuantity q) {
    if (q == ChartQuantity::orbit) return {fields::ORBIT_MIN, fields::ORBIT_MAX, "min", "max"};
    return {fields::DIAMETER_MIN, fields::DIAMETER_MAX, "dmin", "dmax"};
}

// A band needs both ends, and finite ones, since an infinite end would spoil the axis for all
// rows. The ends are not sorted, so `lo` may exceed `hi`.
std::optional<ChartBand> band_of(std::optional<double> lo, std::optional<double> hi) {
    if (!lo || !hi || !std::isfinite(*lo) || !std::isfinite(*hi)) return std::nullopt;
    return ChartBand{*lo, *hi};
}

std::optional<double> number_in(const engine::Element& type, std::string_view tag) {
    const auto text = type.field_text(tag);
    return text ? engine::read_decimal(*text) : std::nullopt;
}

std::optional<double> number_in(const std::map<std::string, std::string>& texts, const char* key) {
    const auto it = texts.find(key);
    return it == texts.end() ? std::nullopt : engine::read_decimal(it->second);
}

// Planet is the fallback for a moon whose base type was not found, for a missing category and for
// any category other than star or asteroid.
ChartKind kind_of(const engine::Element* type) {
    if (type == nullptr) return ChartKind::planet;
    const auto category = type->field_text(fields::CATEGORY);
    if (category == fields::STAR) return ChartKind::star;
    if (category == fields::ASTEROID) return ChartKind::asteroid;
    return ChartKind::planet;
}

// Both quantities' bands of a row: from `source` where given, from `texts` where given.
void fill_bands(ChartRow& row, const engine::Element* source, const std::map<std::string, std::string>* texts) {
    // The quantity's enum value is the index into `bands`, so a new quantity needs a place in that
    // array as well as in QUANTITIES.
    for (const ChartQuantity q : QUANTITIES) {
        const Keys k = keys_of(q);
        ChartBands& b = row.bands[static_cast<std::size_t>(q)];
        if (source) b.source = band_of(number_in(*source, k.lo_tag), number_in(*source, k.hi_tag));
        if (texts) b.preview = band_of(number_in(*texts, k.lo_key), number_in(*texts, k.hi_key));
    }
}

std::string band_text(const std::optional<ChartBand>& band) {
    if (!band) return std::string(MISSING_TEXT);
    return axis_label(band->lo) + "–" + axis_label(band->hi);
}

}  // namespace

std::vector<ChartRow> chart_rows(const SourceTypes& current, Categories categories, const PreviewValues* preview_values) {
    std::vector<ChartRow> rows;
    for (const engine::Id id : ids_in_categories(current, categories)) {
        // Dereferenced without a check because the ids were just taken from the same `current`.
        const engine::Element& type = *current.find(id);
        ChartRow row{.id = id, .name = type_name(type), .kind = kind_of(&type), .base_name = {}, .bands = {}};
        const std::map<std::string, std::string>* texts = nullptr;
        // A type the preview has no record for keeps its row, with the source band alone.
        if (preview_values)
            if (const auto it = preview_values->find(id); it != preview_values->end()) texts = &it->second;
        fill_bands(row, &type, texts);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ChartRow> moon_chart_rows(const PreviewValues& preview_values, const SourceTypes* loaded_current) {
    std::vector<ChartRow> rows;
    // Taken by non-const reference so the names can be moved out of the temporary list; the base
    // and text pointers are still needed after that.
    for (MoonMatch& m : moon_matches(preview_values, loaded_current)) {
        ChartRow row{.id = m.id, .name = std::move(m.name), .kind = kind_of(m.base), .base_name = std::move(m.base_name),
                     .bands = {}};
        fill_bands(row, m.base, m.texts);
        rows.push_back(std::move(row));
    }
    return rows;
}

double chart_axis_end(const std::vector<ChartRow>& rows, ChartQuantity quantity) {
    // Both ends of both bands count, so a reversed band fits on the axis too and the preview
    // shares the source's scale.
    double end = 0;
    for (const ChartRow& r : rows)
        for (const auto& band : {r.of(quantity).source, r.of(quantity).preview})
            if (band) end = std::max({end, band->lo, band->hi});
    // No bands, or none above zero, would mean a logarithm of zero or less here and a division by
    // zero in x_of.
    if (!(end > 0)) return 1.0;
    // Two significant digits, rounded up: 1.23 -> 1.3, 32000 -> 32000, 0.456 -> 0.46.
    const double unit = std::pow(10.0, std::floor(std::log10(end)) - 1);
    // The small slack keeps an end like 1.2, stored a hair above, from rising to 1.3.
    return std::ceil(end / unit - 1e-9) * unit;
}

// Keeps the plot at least one pixel wide when the widget is narrower than its margins.
int ChartGeometry::right() const { return std::max(left() + 1, width - MARGIN); }

int ChartGeometry::x_of(double value) const {
    // Values below zero land on the left edge and values past the axis end on the right one;
    // `axis_end` must be above zero.
    const double t = std::clamp(value / axis_end, 0.0, 1.0);
    return left() + static_cast<int>(std::lround(t * (right() - left())));
}

std::optional<std::size_t> ChartGeometry::row_at(int y, std::size_t rows) {
    // Division rounds towards zero, so without this test a point just above the chart would hit
    // row 0.
    if (y < 0) return std::nullopt;
    const auto row = static_cast<std::size_t>(y / ROW_HEIGHT);
    return row < rows ? std::optional<std::size_t>(row) : std::nullopt;
}

// Returns a half-open range, with the end rounded up so that a partly visible last row is drawn.
// If rows were 20 pixels high, 30 to 50 would give {1, 3}, rows 1 and 2. Both ends are held to the
// row count.
std::pair<std::size_t, std::size_t> ChartGeometry::rows_between(int top, int bottom, std::size_t rows) {
    const auto first = static_cast<std::size_t>(std::max(0, top) / ROW_HEIGHT);
    const auto last = static_cast<std::size_t>(std::max(0, bottom + ROW_HEIGHT - 1) / ROW_HEIGHT);
    return {std::min(first, rows), std::min(last, rows)};
}

// Builds a text such as "7 Name: Base 1–2 → 3–4". The base name appears only for moon rows and the
// arrow only with a preview band; a missing source band shows the placeholder.
std::string chart_tooltip(const ChartRow& row, ChartQuantity quantity) {
    const ChartBands& b = row.of(quantity);
    std::string text = engine::integer_text(row.id) + " " + row.name + ": ";
    if (!row.base_name.empty()) text += row.base_name + " ";
    text += band_text(b.source);
    if (b.preview) text += " → " + band_text(b.preview);
    return text;
}

std::string axis_label(double value) {
    std::string text = engine::fixed_text(value, 4);
    // Zeros are stripped only after a decimal point, so "1.5000" becomes "1.5" and "2.0000"
    // becomes "2", while the zeros of a whole number like "100" stay.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative value rounds to "-0.0000", which the stripping leaves as "-0".
    return text == "-0" ? "0" : text;
}

}  // namespace ui
