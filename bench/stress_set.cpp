/*
 * Writes folders of synthetic orb types, one base file and ten extension files each, and hands
 * every folder out by size, written once per process. make_plan() first settles the kind, the home
 * file and the redefinitions of all ids, because records refer to each other. type_record() then
 * fills each record from that plan and from a generator seeded by id and version, and XmlOut
 * appends it to the text of its file. Adding, dropping or moving a draw changes what the same
 * generator yields afterwards, and with it the data that the benchmarks measure.
 */
#include "stress_set.h"

#include "engine/fields.h"
#include "tests/support/grid_set.h"

#include <array>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

namespace f = engine::fields;

// Seeds the plan directly and, mixed with id and version, each record, so another value replaces
// the generated content as a whole.
constexpr std::uint32_t SEED = 0x4c554e41;
constexpr int EXTENSION_FILES = 10;

enum class Kind { star, planet, asteroid };

// Draws from mt19937's raw output only: its sequence is fixed by the standard,
// unlike the library's distributions, so every toolchain writes the same files.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : gen_(seed) {}
    // Both ends can occur: between(0, 99) takes a draw modulo 100. hi must not be below lo, as hi
    // == lo - 1 would mean a modulo by zero.
    int between(int lo, int hi) { return lo + static_cast<int>(gen_() % static_cast<std::uint32_t>(hi - lo + 1)); }
    // chance(20) holds for the draws 0 to 19. It uses up one draw whatever the outcome.
    bool chance(int percent) { return between(0, 99) < percent; }
    // The vector must not be empty, since its size is the divisor; callers see to that before they
    // pick.
    template <class T>
    const T& pick(const std::vector<T>& from) { return from[gen_() % from.size()]; }

private:
    std::mt19937 gen_;
};

// "0.45" for (45, 2): decimals built from integers, so no binary rounding shows.
std::string decimal(int units, int places) {
    // The sign is set aside so that the padding below counts digits alone.
    const bool negative = units < 0;
    std::string digits = std::to_string(negative ? -units : units);
    if (places > 0) {
        // Pads to one digit more than the places, so that a digit stands before the point: (5, 3)
        // goes from 5 to 0005 and then to 0.005.
        if (digits.size() <= static_cast<std::size_t>(places))
            digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
        while (digits.back() == '0') digits.pop_back();
        // The loop above stops at the point at the latest, so zeros of the whole part survive.
        // (-100, 2) passes through 1.00 and 1. to 1 and ends as -1.
        if (digits.back() == '.') digits.pop_back();
    }
    return negative && digits != "0" ? "-" + digits : digits;
}

// Appends indented elements to a string that the caller owns and must keep alive. Text goes in as
// given, without escaping, and the caller has to pair open() and close() with the same tag,
// because open tags are not remembered.
class XmlOut {
public:
    explicit XmlOut(std::string& out) : out_(out) {}

    void open(std::string_view tag) {
        indent();
        out_ += '<';
        out_ += tag;
        out_ += ">\n";
        ++depth_;
    }
    void close(std::string_view tag) {
        // Lowered before indenting, so that the closing tag lines up with its opening one.
        --depth_;
        indent();
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
    }
    void leaf(std::string_view tag, std::string_view text) {
        indent();
        out_ += '<';
        out_ += tag;
        // Empty text gives the self-closing form, which open_list() uses for a list without
        // entries.
        if (text.empty()) {
            out_ += " />\n";
            return;
        }
        out_ += '>';
        out_ += text;
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
    }
    // units counts steps of the last decimal place: 45 with two places is written as 0.45, and
    // without places the number is whole.
    void leaf(std::string_view tag, int units, int places = 0) { leaf(tag, decimal(units, places)); }
    // The game writes colour channels in this order.
    void colour(std::string_view tag, int b, int g, int r, int a) {
        // Callers pass blue first, so the two fixed 255s in the calls of star_record() are red and
        // alpha.
        open(tag);
        leaf("B", b);
        leaf("G", g);
        leaf("R", r);
        leaf("A", a);
        close(tag);
    }

private:
    void indent() { out_.append(static_cast<std::size_t>(depth_), '\t'); }

    std::string& out_;
    // Starts at one because records sit inside the root element, which write_file() writes by
    // hand.
    int depth_ = 1;
};

const std::vector<std::string> SYLLABLES = {"ka", "vel", "tor", "mi", "sar", "eth", "lun", "dra", "os", "quin",
                                            "bre", "zal", "no", "rix", "thal", "ume", "gor", "fen", "ira", "pol"};
const std::vector<std::string> PLANET_LOOKS = {"Verdant", "Ocean", "Marsh", "Desert", "Tundra", "Glacial",
                                               "Volcanic", "Barren", "Sulphur", "Jungle", "Ash", "Crystal"};
const std::vector<std::string> BONUS_TYPES = {"Scenery",         "ColonyHappiness", "ColonyDefense",
                                              "MiningRate",      "PlagueCuring",    "ResearchHighTech",
                                              "ResearchWeapons", "ResearchShields", "ResearchReactor"};
constexpr int RESOURCE_KINDS = 40;

// Joins two or three syllables and adds an ending for the kind, as in "Kavel Star". Names may
// repeat; types are told apart by id.
std::string type_name(Dice& dice, Kind kind, bool moonlike) {
    std::string name;
    const int parts = dice.between(2, 3);
    for (int i = 0; i < parts; ++i) name += dice.pick(SYLLABLES);
    // Uses the distance between the letter cases, so every syllable has to begin with a lowercase
    // ASCII letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    switch (kind) {
    case Kind::star: return name + " Star";
    case Kind::asteroid: return name + " Belt";
    case Kind::planet: return name + (moonlike ? " Moonlet" : " " + dice.pick(PLANET_LOOKS));
    }
    return name;
}

// Which types exist, what they are and which file defines them.
struct Plan {
    // Indexed by id, as are moonlike and file_of; ids run from 0 without gaps.
    std::vector<Kind> kinds;
    std::vector<bool> moonlike;
    std::vector<int> orbiting;   // planet and asteroid ids, for the stars' child lists
    std::vector<int> moon_pool;  // small planet ids that other planets list as moons
    std::vector<int> file_of;    // -1 = base file, else extension index
    std::vector<std::vector<int>> redefined;  // per extension: base ids it defines again
};

Plan make_plan(std::size_t types) {
    Dice dice(SEED);
    Plan plan;
    plan.kinds.resize(types);
    plan.moonlike.resize(types);
    plan.file_of.resize(types);
    std::vector<int> planets;
    for (std::size_t i = 0; i < types; ++i) {
        const int id = static_cast<int>(i);
        const int roll = dice.between(0, 99);
        // Rolls 0 to 2 make a star, 3 to 12 an asteroid and 13 to 99 a planet, so about 3, 10 and
        // 87 percent.
        plan.kinds[i] = roll < 3 ? Kind::star : roll < 13 ? Kind::asteroid : Kind::planet;
        // About half of the types go to the base file and the rest spread evenly over the
        // extensions. The second draw happens just for that rest.
        plan.file_of[i] = dice.chance(50) ? -1 : dice.between(0, EXTENSION_FILES - 1);
        if (plan.kinds[i] == Kind::star) continue;
        plan.orbiting.push_back(id);
        if (plan.kinds[i] != Kind::planet) continue;
        planets.push_back(id);
        plan.moonlike[i] = dice.chance(20);
        if (plan.moonlike[i]) plan.moon_pool.push_back(id);
    }
    // The build needs a planet or an asteroid; tiny sets are made to have one.
    if (plan.orbiting.empty() && types > 0) {
        // Getting here means that every type was drawn as a star. Turning type 0 into a planet
        // also gives any remaining star a non-empty pool to pick children from.
        plan.kinds[0] = Kind::planet;
        plan.orbiting.push_back(0);
        planets.push_back(0);
    }
    // Without a small planet, all planets serve as moons. The pool then stays empty only if there
    // is no planet at all, in which case planet_record(), its one reader, does not run.
    if (plan.moon_pool.empty()) plan.moon_pool = planets;

    // Extension files also redefine about one base type in two hundred each, as
    // mods that retune a few vanilla types do.
    plan.redefined.resize(EXTENSION_FILES);
    std::vector<int> base_ids;
    for (std::size_t i = 0; i < types; ++i)
        if (plan.file_of[i] < 0) base_ids.push_back(static_cast<int>(i));
    // pick() needs something to choose from; without base types the lists of redefinitions stay
    // empty.
    if (!base_ids.empty()) {
        // 1000 types give 6 draws per extension file, and 255 give 2.
        const std::size_t per_file = types / 200 + 1;
        for (auto& ids : plan.redefined) {
            // The map drops ids drawn twice and sorts the others, so a file may redefine fewer
            // types than per_file.
            std::map<int, bool> chosen;
            for (std::size_t k = 0; k < per_file; ++k) chosen[dice.pick(base_ids)] = true;
            for (const auto& kv : chosen) ids.push_back(kv.first);
        }
    }
    return plan;
}

// An empty list is written as an empty-element tag, as the game's files do.
bool open_list(XmlOut& out, std::string_view tag, std::size_t count) {
    // The result tells the caller whether a list is open: after true it must write the entries and
    // close the tag, after false it must write nothing more.
    if (count == 0) {
        out.leaf(tag, "");
        return false;
    }
    out.open(tag);
    return true;
}

void child_types(XmlOut& out, Dice& dice, const std::vector<int>& pool, int count, int own_id, int factor_lo,
                 int factor_hi) {
    std::map<int, int> listed;
    // Repeats and the type's own id do not lengthen the list, so the tries are capped at four per
    // wanted child. A pool that holds nothing but own_id, with a count of 3, ends after 12 tries
    // with an empty list.
    for (int tries = 0; static_cast<int>(listed.size()) < count && tries < count * 4; ++tries) {
        const int child = dice.pick(pool);
        // A child drawn again keeps its place and takes the newer factor. Factors are thousandths,
        // so 50 to 800 means 0.05 to 0.8.
        if (child != own_id) listed[child] = dice.between(factor_lo, factor_hi);
    }
    if (!open_list(out, f::CHILD_TYPES, listed.size())) return;
    for (const auto& [child, factor] : listed) {
        out.open(f::ORB_TYPE_FACTOR);
        out.leaf(f::ORB_TYPE_ID, child);
        out.leaf(f::FACTOR, factor, 3);
        out.close(f::ORB_TYPE_FACTOR);
    }
    out.close(f::CHILD_TYPES);
}

// Prevalences are given in thousandths.
void possible_resources(XmlOut& out, Dice& dice, int count, int prevalence_lo, int prevalence_hi) {
    if (!open_list(out, f::POSSIBLE_RESOURCES, static_cast<std::size_t>(count))) return;
    for (int i = 0; i < count; ++i) {
        out.open(f::RESOURCE_PREVALENCE);
        // Drawn anew for each entry, so one list can name the same resource twice, unlike the
        // children in child_types().
        out.leaf(f::RESOURCE_ID, dice.between(0, RESOURCE_KINDS - 1));
        out.leaf(f::PREVALENCE, dice.between(prevalence_lo, prevalence_hi), 3);
        // Hundredths: the minimum reaches 0.5 at most and the maximum lies 0.05 to 0.4 above it,
        // so the pair stays ordered and below 1.
        const int abundance = dice.between(10, 50);
        out.leaf("AbundanceMinimum", abundance, 2);
        out.leaf("AbundanceMaximum", abundance + dice.between(5, 40), 2);
        out.close(f::RESOURCE_PREVALENCE);
    }
    out.close(f::POSSIBLE_RESOURCES);
}

void common_bonuses(XmlOut& out, Dice& dice, int count) {
    if (!open_list(out, f::COMMON_BONUSES, static_cast<std::size_t>(count))) return;
    for (int i = 0; i < count; ++i) {
        out.open(f::BONUS_RANGE);
        out.leaf(f::TYPE, dice.pick(BONUS_TYPES));
        // The range starts at 0.02 to 0.1 and is at least 0.02 wide, so minimum and maximum never
        // coincide.
        const int lo = dice.between(2, 10);
        out.leaf(f::MINIMUM, lo, 2);
        out.leaf(f::MAXIMUM, lo + dice.between(2, 15), 2);
        out.leaf("AppearanceChance", dice.between(1, 10), 2);
        out.open("Descriptions");
        out.leaf("string", "Wonder of {0}");
        out.close("Descriptions");
        out.close(f::BONUS_RANGE);
    }
    out.close(f::COMMON_BONUSES);
}

// Writes the surface and atmosphere values that planets and asteroids share. gas and airless
// replace many draws by constants; the callers never set both.
void visual_block(XmlOut& out, Dice& dice, bool gas, bool airless) {
    out.colour("AtmosphereColor", dice.between(40, 255), dice.between(40, 255), dice.between(40, 255), 255);
    out.leaf("AtmosphereDensity", airless ? 0 : dice.between(5, 140), 2);
    out.colour("CloudColor", dice.between(150, 255), dice.between(150, 255), dice.between(150, 255),
               airless ? 0 : 255);
    out.leaf("CloudDensity", airless ? 0 : dice.between(5, 120), 2);
    out.leaf("CloudStormChance", airless ? 0 : dice.between(0, 80), 2);
    // Drawn levels begin at -60, so -100 marks the bodies without a sea. The test below then adds
    // a span to drawn levels alone, and the others get -1 as both bounds.
    const int sea = gas || airless ? -100 : dice.between(-60, 70);
    out.leaf("SeaLevelMinimum", sea, 2);
    out.leaf("SeaLevelMaximum", sea + (sea > -100 ? dice.between(1, 10) : 0), 2);
    // Airless bodies have mountains too; only gas gets zero for both bounds.
    const int mountains = gas ? 0 : dice.between(60, 280);
    out.leaf("MountainFactorMinimum", mountains, 2);
    out.leaf("MountainFactorMaximum", mountains + (gas ? 0 : dice.between(10, 60)), 2);
    // A drawn cover is at most 90 and its span at most 10, so the maximum does not pass 1. Gas
    // keeps 1 and airless bodies 0 for both bounds.
    const int cover = gas ? 100 : airless ? 0 : dice.between(10, 90);
    out.leaf("CloudCoverageMinimum", cover, 2);
    out.leaf("CloudCoverageMaximum", cover < 100 && !airless ? cover + dice.between(1, 10) : cover, 2);
    out.leaf("HasGasSurface", gas ? "true" : "false");
    out.colour("AmbientLightColor", dice.between(180, 255), dice.between(180, 255), dice.between(180, 255), 255);
    out.leaf("AmbientLightIntensity", dice.between(3, 8), 2);
    out.leaf("LandSpecularIntensityModifier", gas ? 0 : dice.between(1, 90), 2);
    out.leaf("MinimumCityLightLevelOffset", dice.between(-4, 4), 2);
    out.leaf("ColorBlendNoiseFactor", dice.between(5, 22), 2);
    out.leaf("LandscapeGainFactor", dice.between(40, 85), 2);
    out.leaf("MountainGainFactor", dice.between(40, 90), 2);
    out.leaf("LatitudeColorPerturbationFactor", dice.between(0, 160), 2);
}

// Builds the image paths from the name without its spaces, so "Kavel Ash" becomes KavelAsh. They
// are mere text in the record; no image is written.
void images(XmlOut& out, const std::string& name, std::string_view draw, std::string_view atmosphere) {
    std::string file;
    for (char c : name)
        if (c != ' ') file += c;
    out.leaf("Description", "");
    out.leaf("ImageFilename", "Environment/OrbTypes/" + file);
    out.leaf("LargeImageFilename", "Environment/OrbTypes/Large/" + file);
    out.leaf("SurfaceDrawType", draw);
    out.leaf("AtmosphereDrawType", atmosphere);
}

void star_record(XmlOut& out, Dice& dice, const Plan& plan, int id, const std::string& name) {
    images(out, name, "Star", "Corona");
    out.colour("AmbientLightColor", dice.between(180, 255), dice.between(180, 255), 255, 255);
    out.leaf("AmbientLightIntensity", dice.between(3, 8), 2);
    out.colour("StarColor", dice.between(40, 255), dice.between(80, 255), 255, 255);
    out.leaf("StarBrightnessFactor", dice.between(6, 18), 1);
    const int energy = dice.between(15, 150);
    out.leaf(f::ENERGY_MIN, energy, 2);
    out.leaf(f::ENERGY_MAX, energy + dice.between(10, 60), 2);
    common_bonuses(out, dice, dice.chance(20) ? 1 : 0);
    out.leaf("AsteroidFieldProbability", dice.between(10, 50), 2);
    // The pool holds planets and asteroids but no stars. A star asks for 5 to 12 children with
    // factors from 0.005 to 0.15, and gets fewer if the pool is too small.
    child_types(out, dice, plan.orbiting, dice.between(5, 12), id, 5, 150);
    out.leaf("ChildCountMinimum", dice.between(0, 3));
    out.leaf("ChildCountMaximum", dice.between(4, 9));
    out.leaf(f::ORBIT_MIN, 0);
    out.leaf(f::ORBIT_MAX, 1);
    // Drawn in hundreds, giving 8000 to 60000; the maximum lies 1000 to 8000 higher.
    const int diameter = dice.between(80, 600) * 100;
    out.leaf(f::DIAMETER_MIN, diameter);
    out.leaf(f::DIAMETER_MAX, diameter + dice.between(10, 80) * 100);
    out.leaf("ResourceCountMinimum", 0);
    out.leaf("ResourceCountMaximum", 0);
    // A count of 0 writes the empty tag and returns before the prevalence bounds are used.
    possible_resources(out, dice, 0, 0, 0);
}

void planet_record(XmlOut& out, Dice& dice, const Plan& plan, int id, const std::string& name) {
    // Taken from the plan and not drawn here, because the moon pool that other planets pick from
    // was built with it.
    const bool moonlike = plan.moonlike[static_cast<std::size_t>(id)];
    // No other record depends on gas, so it is drawn on the spot; moonlike planets skip the draw
    // and are never gas.
    const bool gas = !moonlike && dice.chance(15);
    images(out, name, gas ? "PlanetGas" : moonlike ? "PlanetSolidBarren" : "PlanetSolidContinents",
           gas ? "Thick" : "Haze");
    out.leaf("LandscapeImageFilename", "Environment/OrbTypes/Landscapes/" + dice.pick(PLANET_LOOKS));
    visual_block(out, dice, gas, moonlike);
    out.leaf(f::ENERGY_MIN, 0);
    out.leaf(f::ENERGY_MAX, 0);
    common_bonuses(out, dice, dice.between(0, 3));
    out.leaf("RingsProbability", gas ? dice.between(5, 90) : 0, 2);
    out.leaf("AsteroidFieldProbability", dice.between(0, 5), 2);
    // Moonlike planets list no children, and their maximum child count below is 0 to match.
    if (moonlike)
        out.leaf(f::CHILD_TYPES, "");
    else
        child_types(out, dice, plan.moon_pool, dice.between(2, 6), id, 50, 800);
    out.leaf("ChildCountMinimum", 0);
    out.leaf("ChildCountMaximum", moonlike ? 0 : dice.between(1, 6));
    const int quality = dice.between(0, 60);
    out.leaf("QualityRangeMinimum", quality, 2);
    out.leaf("QualityRangeMaximum", quality + dice.between(10, 40), 2);
    // At most 70 plus 28 hundredths, so the orbit ends at 0.98 or below.
    const int orbit = dice.between(5, 70);
    out.leaf(f::ORBIT_MIN, orbit, 2);
    out.leaf(f::ORBIT_MAX, orbit + dice.between(10, 28), 2);
    // The minimum is 600 to 2000 for moonlike planets, 11000 to 16000 for gas and 1800 to 4000 for
    // the rest.
    const int diameter = moonlike ? dice.between(6, 20) * 100 : gas ? dice.between(110, 160) * 100
                                                                    : dice.between(18, 40) * 100;
    out.leaf(f::DIAMETER_MIN, diameter);
    out.leaf(f::DIAMETER_MAX, diameter + dice.between(4, 30) * 100);
    const int resources = dice.between(1, 5);
    // The upper count equals the number of entries listed below; a planet with a single resource
    // may also end up with none.
    out.leaf("ResourceCountMinimum", resources > 1 ? 1 : 0);
    out.leaf("ResourceCountMaximum", resources);
    possible_resources(out, dice, resources, 20, 400);
}

// Needs neither the plan nor the id, since an asteroid record refers to no other type: its child
// list is empty.
void asteroid_record(XmlOut& out, Dice& dice, const std::string& name) {
    images(out, name, "StaticMaterial", "Undefined");
    out.open("ModelFilenames");
    for (int i = 1; i <= 3; ++i) out.leaf("string", "Environment/Asteroids/Group" + std::to_string(i));
    out.close("ModelFilenames");
    visual_block(out, dice, false, true);
    out.leaf(f::ENERGY_MIN, 0);
    out.leaf(f::ENERGY_MAX, 0);
    common_bonuses(out, dice, dice.chance(15) ? 1 : 0);
    out.leaf(f::CHILD_TYPES, "");
    out.leaf("QualityRangeMinimum", 0);
    out.leaf("QualityRangeMaximum", dice.between(5, 20), 2);
    // At most 60 plus 40 hundredths, so the outer orbit reaches 1 but does not pass it.
    const int orbit = dice.between(5, 60);
    out.leaf(f::ORBIT_MIN, orbit, 2);
    out.leaf(f::ORBIT_MAX, orbit + dice.between(20, 40), 2);
    const int diameter = dice.between(2, 8) * 10;
    out.leaf(f::DIAMETER_MIN, diameter);
    out.leaf(f::DIAMETER_MAX, diameter + dice.between(10, 30) * 10);
    out.leaf("ResourceCountMinimum", 0);
    out.leaf("ResourceCountMaximum", 3);
    possible_resources(out, dice, dice.between(1, 3), 1, 15);
}

// A record depends only on its id and version, not on what was written before it.
void type_record(std::string& text, const Plan& plan, int id, int version) {
    // Multiplying by an odd number modulo 2^32 keeps different ids apart, so no two records of one
    // version share a seed. Version 1 flips bit 24, which gives a redefinition a new name and new
    // values, while its kind still comes from the plan.
    Dice dice(SEED ^ (static_cast<std::uint32_t>(id) * 2654435761u) ^ (static_cast<std::uint32_t>(version) << 24));
    const Kind kind = plan.kinds[static_cast<std::size_t>(id)];
    const std::string name = type_name(dice, kind, plan.moonlike[static_cast<std::size_t>(id)]);
    XmlOut out(text);
    out.open(f::ORB_TYPE);
    out.leaf(f::ORB_TYPE_ID, id);
    out.leaf(f::CATEGORY, kind == Kind::star ? f::STAR : kind == Kind::planet ? f::PLANET : f::ASTEROID);
    out.leaf(f::NAME, name);
    switch (kind) {
    case Kind::star: star_record(out, dice, plan, id, name); break;
    case Kind::planet: planet_record(out, dice, plan, id, name); break;
    case Kind::asteroid: asteroid_record(out, dice, name); break;
    }
    out.close(f::ORB_TYPE);
}

void write_file(const std::filesystem::path& path, const Plan& plan, const std::vector<int>& ids,
                const std::vector<int>& redefined) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<ArrayOfOrbType xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
    // A rough size per record that saves reallocations; the text still grows if it needs more.
    text.reserve(ids.size() * 4096 + 256);
    std::map<int, int> records;  // id -> version, in id order
    for (int id : ids) records[id] = 0;
    // A redefinition would replace an own record of the same id. The two lists do not overlap,
    // though, because extensions redefine base types only.
    for (int id : redefined) records[id] = 1;
    for (const auto& [id, version] : records) type_record(text, plan, id, version);
    text += "</ArrayOfOrbType>\n";
    // Binary mode keeps the line ends as written on every platform, so file sizes do not depend on
    // it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Sorts the ids into their files by the plan and writes all eleven, also those that get no types;
// with 0 types each holds just the root element.
void write_stress_set(const std::filesystem::path& folder, std::size_t types) {
    std::filesystem::create_directories(folder);
    const Plan plan = make_plan(types);
    std::vector<int> base;
    std::array<std::vector<int>, EXTENSION_FILES> extensions;
    for (std::size_t i = 0; i < types; ++i) {
        const int file = plan.file_of[i];
        (file < 0 ? base : extensions[static_cast<std::size_t>(file)]).push_back(static_cast<int>(i));
    }
    write_file(folder / f::BASE_FILE, plan, base, {});
    for (int k = 0; k < EXTENSION_FILES; ++k) {
        // k has one digit, which gives OrbTypes_00.xml to OrbTypes_09.xml.
        const std::string name = std::string("OrbTypes_0") + std::to_string(k) + ".xml";
        write_file(folder / name, plan, extensions[static_cast<std::size_t>(k)],
                   plan.redefined[static_cast<std::size_t>(k)]);
    }
}

namespace {

// The folder `name`_<pid>_`types` in the temporary folder, written by `write` on first
// use in this process and removed when the process ends.
const std::filesystem::path& written_once(const std::string& name, std::size_t types,
                                          void (*write)(const std::filesystem::path&, std::size_t)) {
    // As a static object it is destroyed at normal process exit and then removes the folders. The
    // error code keeps a failed removal from throwing out of the destructor.
    struct Folders {
        std::map<std::string, std::filesystem::path> by_name;
        ~Folders() {
            std::error_code ec;
            for (const auto& kv : by_name) std::filesystem::remove_all(kv.second, ec);
        }
    };
    static Folders folders;
    // The process id keeps benchmarks that run at the same time out of each other's folders.
    const std::string key = name + "_" + std::to_string(::getpid()) + "_" + std::to_string(types);
    auto it = folders.by_name.find(key);
    if (it != folders.by_name.end()) return it->second;
    const auto folder = std::filesystem::temp_directory_path() / key;
    write(folder, types);
    // Entered after the writing, so a write that throws leaves no entry and the next call tries
    // again. The returned reference stays valid while other sizes are added.
    return folders.by_name.emplace(key, folder).first->second;
}

}  // namespace

const std::filesystem::path& stress_set(std::size_t types) {
    return written_once("lunavex_stress", types, write_stress_set);
}

const std::filesystem::path& grid_set(int types) {
    // The lambda captures nothing, so it converts to the plain function pointer that
    // written_once() takes, and it turns the size back into the int that write_grid_set() is
    // given.
    return written_once("lunavex_grid_set", static_cast<std::size_t>(types),
                        [](const std::filesystem::path& folder, std::size_t n) {
                            test::write_grid_set(folder, static_cast<int>(n));
                        });
}

}  // namespace bench
