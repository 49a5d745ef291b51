/*
 * Reads the command line into Options and writes the help text. parse_options first only collects
 * texts, a later one replacing an earlier one, and judges how they fit together after the loop, so
 * the order of the options does not matter. The checks then run from the help flags over the mod
 * options to --config, and last to the source, output and factors of a call without it. Factor
 * keys, defaults, help lines, typed texts and parsed values are tied together by index alone, so
 * their arrays must keep one order.
 */
#include "cli/options.h"

#include "cli/usage_error.h"
#include "engine/build_pipeline.h"
#include "engine/error.h"
#include "engine/game_mod.h"
#include "engine/utf8_path.h"
#include "project/generate.h"
#include "project/inputs/value_checks.h"
#include "settings/factors.h"

#include <algorithm>

namespace cli {
namespace {

// What each factor option sets, in FACTOR_KEYS order.
constexpr std::array<std::string_view, 7> FACTOR_HELP = {
    "orbit that the farthest planet or asteroid type lands on",
    "multiplier of the moon duplicates' orbits",
    "multiplier of the moon duplicates' diameters",
    "multiplier of all planet diameters",
    "multiplier of all star diameters",
    "highest OrbTypeId a moon duplicate may get",
    "multiplier of the moons' resources; auto = 1 / moon diameter factor",
};

// "--moon-orbit-factor" for "moon_orbit_factor".
std::string factor_option(std::string_view key) {
    std::string name = "--" + std::string(key);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
    std::array<std::string, 7> factor_texts;
    // Starting from the default texts lets a factor that was not typed take the same parsing and
    // checks as a typed one.
    std::copy(settings::FACTOR_DEFAULTS.begin(), settings::FACTOR_DEFAULTS.end(), factor_texts.begin());
    Options o;
    std::string config_conflict;  // the first option that --config replaces
    // The version has a default, so its text cannot show whether the option was typed; this flag
    // does.
    bool mod_version_given = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) throw UsageError("unexpected argument '" + arg + "'");
        const auto eq = arg.find('=');
        // Only the first "=" splits the word: "--out=a=b" gives the name "--out" and the value
        // "a=b". Without one, find returns npos and substr takes the whole word.
        const std::string name = arg.substr(0, eq);
        if (name == "--help" || name == "--version" || name == "--find-game") {
            if (eq != std::string::npos) throw UsageError(name + " takes no value");
            (name == "--help" ? o.help : name == "--version" ? o.version : o.find_game) = true;
            // The loop goes on instead of returning, so an unknown option after --help is still
            // refused.
            continue;
        }

        // A known option sets just one of these two: `target` for a text that is always there,
        // `optional_target` where later code must tell "not given" from "empty".
        std::string* target = nullptr;
        std::optional<std::string>* optional_target = nullptr;
        if (name == "--source") optional_target = &o.source;
        else if (name == "--out") optional_target = &o.out;
        else if (name == "--config") optional_target = &o.config;
        else if (name == "--overrides") optional_target = &o.overrides;
        else if (name == "--moon-suffix") target = &o.moon_suffix;
        else if (name == "--mod-folder") optional_target = &o.mod_folder;
        else if (name == "--mod-name") target = &o.mod_name;
        else if (name == "--mod-description") target = &o.mod_description;
        else if (name == "--mod-version") target = &o.mod_version;
        for (std::size_t k = 0; k < factor_texts.size(); ++k)
            if (name == factor_option(settings::FACTOR_KEYS[k])) target = &factor_texts[k];
        if (!target && !optional_target) throw UsageError("unknown option '" + name + "'");
        const bool mod_option = name.starts_with("--mod-");
        mod_version_given = mod_version_given || name == "--mod-version";
        // A conflict is only noted here, because --config may still follow. The first one is kept
        // for the message; --source, --out, --config itself and the --mod- options do not count as
        // conflicts.
        if (config_conflict.empty() && !mod_option && (target || optional_target == &o.overrides)) config_conflict = name;

        // The word after an option is its value, even when it starts with "-".
        std::string value;
        // A value after "=" may be empty, so "--moon-suffix=" sets an empty suffix and does not
        // take the next word.
        if (eq != std::string::npos) value = arg.substr(eq + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else throw UsageError(name + " needs a value");
        // The value is stored as text, replacing what an earlier use of the same option or the
        // default left there.
        if (target) *target = std::move(value);
        else *optional_target = std::move(value);
    }
    if (o.help || o.version || o.find_game) {
        // A fresh Options carries only the three flags, so none of the other texts, which are
        // still unchecked at this point, reach the caller. Returning here also lets --help work
        // without --source.
        Options flags;
        flags.help = o.help;
        flags.version = o.version;
        flags.find_game = o.find_game;
        return flags;
    }

    // Later code may thus rely on a given --out having text, as read_config_run does when it
    // blames an empty path on the file.
    if (o.out && o.out->empty()) throw UsageError("--out is empty");
    if (o.mod_folder) {
        if (o.mod_folder->empty()) throw UsageError("--mod-folder is empty");
        // The name has no default, so an option left out and one given empty end up here alike.
        if (o.mod_name.empty()) throw UsageError("--mod-folder needs --mod-name");
        try {
            engine::check_mod_name(o.mod_name);
            engine::check_mod_version(o.mod_version);
            engine::check_mod_description(o.mod_description);
            // Only a typed --out can be checked at this point; with --config the output path may
            // still come from the file, which has not been read yet.
            if (o.out) engine::check_mod_file_name(project::mod_file_name(engine::path_from_utf8(*o.out)));
        } catch (const engine::Error& e) {
            throw UsageError(e.what(), "de");
        }
    } else if (!o.mod_name.empty() || !o.mod_description.empty() || mod_version_given) {
        // An empty --mod-name or --mod-description passes as not given, whereas --mod-version
        // counts whatever its value.
        throw UsageError("--mod-name, --mod-description and --mod-version need --mod-folder");
    }
    if (o.config) {
        if (!config_conflict.empty())
            throw UsageError(config_conflict + " cannot be used with --config, which holds the factors, the moon "
                                               "suffix and the overrides");
        // Returned with the factors unparsed and the source and output possibly absent:
        // read_config_run takes what is missing from the file and does those checks itself.
        return o;
    }
    try {
        engine::check_moon_suffix(o.moon_suffix);
    } catch (const engine::Error& e) {
        throw UsageError("--moon-suffix: " + std::string(e.what()), "de");
    }
    if (!o.source) throw UsageError("--source is missing");
    // A mod folder alone is enough, since the exported file can then take the default name.
    if (!o.out && !o.mod_folder) throw UsageError("--out is missing");
    for (std::size_t k = 0; k < factor_texts.size(); ++k) {
        // No result means that the text is not a number at all; a number that breaks the rule for
        // factor `k` is caught by factor_fault_key below. Both messages quote the text as typed,
        // not the parsed value.
        const auto v = settings::parse_factor_text(factor_texts[k]);
        if (!v)
            throw UsageError(factor_option(settings::FACTOR_KEYS[k]) + " '" + factor_texts[k] + "' is not a number");
        if (const auto fault = inputs::factor_fault_key(k, *v))
            throw UsageError(factor_option(settings::FACTOR_KEYS[k]) + " " +
                             inputs::factor_fault_text(*fault, factor_texts[k], "en"));
        o.factors[k] = *v;
    }
    return o;
}

// Joins fixed text with factor rows built from the same tables that parse_options uses, so option
// names and defaults in the help follow the parser.
std::string usage_text() {
    std::string text =
        // "or:" marks the further forms, so that help2man gives each its own line.
        "Usage: lunavex-cli --source DIR --out FILE [options]\n"
        "  or:  lunavex-cli --source DIR --mod-folder DIR --mod-name NAME [options]\n"
        "  or:  lunavex-cli --config FILE [--source DIR] [--out FILE] [--mod-folder DIR ...]\n"
        "\n"
        "Builds the mod file from the OrbTypes*.xml files in DIR and writes it to FILE.\n"
        "With --config it builds what the window builds when started with that saved\n"
        "configuration or profile and generating at once: only when the file stores\n"
        "orbit or child overrides are the tables first filled from the source folder\n"
        "(every row then counts); visual and resource overrides apply as stored.\n"
        "\n"
        "  --source DIR                folder holding OrbTypes.xml and OrbTypes_*.xml (only read)\n"
        "  --out FILE                  mod file to write; replaced only when the build succeeds\n";
    // FACTOR_HELP is read with the index of FACTOR_KEYS, so a new key needs its help line at the
    // same place.
    for (std::size_t k = 0; k < settings::FACTOR_KEYS.size(); ++k) {
        std::string option = factor_option(settings::FACTOR_KEYS[k]) + " X";
        // Pads to 28 characters so that, after the two leading blanks, the descriptions start at
        // the same column as in the fixed rows. "--moon-orbit-factor X" has 21 characters and gets
        // 7 blanks; an option of 28 or more still gets one, so it never runs into its description.
        option.resize(std::max<std::size_t>(option.size() + 1, 28), ' ');
        text += "  " + option + std::string(FACTOR_HELP[k]) + " (default " +
                std::string(settings::FACTOR_DEFAULTS[k]) + ")\n";
    }
    text +=
        "  --moon-suffix TEXT          appended to a moon duplicate's name (default \"" +
        std::string(settings::DEFAULT_MOON_SUFFIX) +
        "\")\n"
        "  --overrides FILE            JSON object with orbit_overrides, child_overrides,\n"
        "                              visual_overrides and resource_overrides\n"
        "  --mod-folder DIR            also write the result as a game mod: DIR is the game's\n"
        "                              mods folder; the mod lands in DIR/NAME, whole or not at\n"
        "                              all, replacing only a folder an earlier export made\n"
        "  --mod-name NAME             the mod's name and folder name (needed with --mod-folder)\n"
        "  --mod-description TEXT      the mod's short description (default empty)\n"
        "  --mod-version X.Y.Z         the mod's version (default 1.0.0)\n"
        "  --config FILE               take the source folder, output path, factors, moon suffix\n"
        "                              and overrides from a configuration or profile (never\n"
        "                              written); --source and --out replace its paths, and\n"
        "                              factor options, --moon-suffix and --overrides are refused\n"
        "  --find-game                 list the game's installations (Steam libraries, GOG\n"
        "                              folders), one a line as --source and --mod-folder, and exit\n"
        "  --help                      show this help and exit\n"
        "  --version                   show the version and exit\n"
        "\n"
        "An option takes its value as --opt VALUE or --opt=VALUE; the last of a repeated\n"
        "option wins. Factors accept a decimal comma; \"auto\" or an empty value gives -1.\n"
        "Exit status: 0 file written, 1 build or write failed (or no game found), 2 usage error.\n";
    return text;
}

}  // namespace cli
