#include "cli/run.h"

#include "cli/config_run.h"
#include "cli/options.h"
#include "cli/overrides_file.h"
#include "cli/usage_error.h"
#include "engine/build_pipeline.h"
#include "engine/error.h"
#include "engine/mod_writer.h"
#include "settings/factors.h"

#include <filesystem>

namespace cli {
namespace {

namespace fs = std::filesystem;

void check_paths(const Options& o) {
    std::error_code ec;
    if (!fs::is_directory(*o.source, ec))
        throw UsageError("--source '" + *o.source + "': Bitte einen gültigen Quell-Ordner wählen.");
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    std::optional<ConfigRun> config;
    engine::Overrides overrides;
    try {
        o = parse_options(args);
        if (o.help) {
            out << usage_text();
            return 0;
        }
        if (o.version) {
            out << "lunavex-cli " << LUNAVEX_VERSION << '\n';
            return 0;
        }
        if (o.config) {
            config = read_config_run(o);
        } else {
            check_paths(o);
            if (o.overrides) overrides = read_overrides_file(*o.overrides);
        }
    } catch (const UsageError& e) {
        err << "lunavex-cli: " << e.what() << "\nTry 'lunavex-cli --help' for the options.\n";
        return 2;
    }

    try {
        const std::string source = config ? config->source : *o.source;
        const std::string target = config ? config->out : *o.out;
        const auto params = config ? config->params : settings::make_build_params(o.factors, o.moon_suffix);
        if (config) overrides = window_families(source, config->values);
        engine::Element root =
            engine::build_mod(source, params, [&](std::string_view line) { out << line << std::endl; }, overrides);
        engine::write_mod_file(root, target);
        out << "Gespeichert unter: " << target << '\n';
        return 0;
    } catch (const std::exception& e) {
        // Engine errors carry their own text; anything else (memory, file system) shows as it comes.
        err << "ERROR: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace cli
