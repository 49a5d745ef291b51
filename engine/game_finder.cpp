/*
 * Finds installations of the game by walking from Steam folders to the libraries their list file
 * names, then trying folders that may be the game itself. A small tokenizer feeds the list parser,
 * which keeps a stack of open blocks to tell library paths from other values. Each candidate
 * folder passes one check that demands the types file and drops folders already found. Unreadable
 * lists and folders shorten the result instead of ending the search.
 */
#include "engine/game_finder.h"

#include "engine/error.h"
#include "engine/regular_file.h"
#include "engine/utf8_path.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A library list is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t MAX_LIBRARY_LIST = 1 << 20;

// Folds ASCII letters only, independent of the locale; texts of different length are never equal.
bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Valve's key-value text: quoted or bare words, braces, // comments; a backslash
// escapes the next character in a quoted word.
class KeyValueTokens {
public:
    // Only a view is kept, so the text must outlive the tokenizer.
    explicit KeyValueTokens(std::string_view text) : text_(text) {}

    enum class Kind { word, open, close, end, fault };
    // `word` is meaningful only when Kind::word is returned; a quoted "" gives an empty word, a
    // bare one has at least one character.
    Kind next(std::string& word) {
        for (;;) {
            while (at_ < text_.size() && is_space(text_[at_])) ++at_;
            // At the end of the text substr gives an empty view, so this leaves the loop. After a
            // comment the loop runs again for the blanks and comments that follow.
            if (text_.substr(at_, 2) != "//") break;
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        }
        if (at_ == text_.size()) return Kind::end;
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            ++at_;
            return c == '{' ? Kind::open : Kind::close;
        }
        word.clear();
        if (c != '"') {
            // A bare word ends before a blank, brace or quote, which stays for the next call. Two
            // slashes inside it are ordinary characters.
            while (at_ < text_.size() && !is_space(text_[at_]) && text_[at_] != '{' && text_[at_] != '}' &&
                   text_[at_] != '"')
                word += text_[at_++];
            return Kind::word;
        }
        for (++at_; at_ < text_.size(); ++at_) {
            char d = text_[at_];
            if (d == '"') {
                ++at_;
                return Kind::word;
            }
            // The written text C:\\Games becomes C:\Games, and \" adds a quote without ending the
            // word.
            if (d == '\\' && at_ + 1 < text_.size()) {
                d = text_[++at_];
                if (d == 'n') d = '\n';
                else if (d == 't') d = '\t';
            }
            word += d;
        }
        return Kind::fault;  // a quote never closed
    }

private:
    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<fs::path> existing_folder(const fs::path& p) {
    std::error_code ec;
    // The error_code overload makes an unreachable path count as no folder instead of throwing.
    if (p.empty() || !fs::is_directory(p, ec)) return std::nullopt;
    return p;
}

std::vector<fs::path> steam_libraries(const fs::path& steam) {
    // The Steam folder is itself a library and comes first; if the list names it again, find_game
    // drops the repeat.
    std::vector<fs::path> libraries{steam};
    for (const fs::path& list : {steam / "steamapps" / "libraryfolders.vdf", steam / "config" / "libraryfolders.vdf"}) {
        std::error_code ec;
        if (!fs::is_regular_file(list, ec)) continue;
        try {
            for (const auto& p : steam_library_paths(read_regular_file(list, utf8_of(list), MAX_LIBRARY_LIST)))
                libraries.push_back(path_from_utf8(p));
        } catch (const Error&) {
            // unreadable: the libraries it would name are not searched
        }
        // The first list that exists decides, even when reading it failed; the second place is
        // tried only if the first holds no regular file.
        break;
    }
    return libraries;
}

}  // namespace

std::vector<std::string> steam_library_paths(std::string_view vdf) {
    std::vector<std::string> paths;
    std::vector<std::string> keys;  // the blocks the reader stands in
    // The first word of a pair, waiting for what follows: a second word makes it a value's key, an
    // opening brace makes it a block's name.
    std::optional<std::string> key;
    KeyValueTokens tokens(vdf);
    std::string word;
    for (;;) {
        switch (tokens.next(word)) {
        case KeyValueTokens::Kind::end:
        case KeyValueTokens::Kind::fault:
            return paths;
        case KeyValueTokens::Kind::open:
            // A brace without a name, or below a closing one with a key still waiting or no block
            // open, breaks the format; the paths so far are returned.
            if (!key) return paths;
            keys.push_back(std::move(*key));
            key.reset();
            break;
        case KeyValueTokens::Kind::close:
            if (key || keys.empty()) return paths;
            keys.pop_back();
            break;
        case KeyValueTokens::Kind::word:
            if (!key) {
                key = word;
                break;
            }
            if (!keys.empty() && same_letters(keys[0], "libraryfolders") && !word.empty()) {
                // In "libraryfolders" { "0" { "path" "/games" } } the value /games arrives with
                // keys = {libraryfolders, 0} and key = path. In the old form "libraryfolders" {
                // "1" "/games" } the number is the key itself, one level higher.
                const bool current = keys.size() == 2 && all_digits(keys[1]) && same_letters(*key, "path");
                const bool old = keys.size() == 1 && all_digits(*key);
                if (current || old) paths.push_back(word);
            }
            key.reset();
            break;
        }
    }
}

std::vector<GameInstallation> find_game(const GameSearchPlaces& places) {
    std::vector<GameInstallation> found;
    auto add = [&](const fs::path& folder, const char* store) {
        std::error_code ec;
        const fs::path data = folder / "data";
        if (!fs::is_regular_file(data / "OrbTypes.xml", ec)) return;
        // equivalent compares the folders on disk, not their spelling, so the first route to an
        // installation wins and sets its store.
        for (const auto& f : found)
            if (fs::equivalent(f.folder, folder, ec)) return;
        found.push_back({folder, data, folder / "mods", store});
    };
    // Steam folders often link to one another; skipping those already seen avoids reading the same
    // list again.
    std::vector<fs::path> seen_steam;
    for (const auto& place : places.steam_folders) {
        const auto steam = existing_folder(place);
        if (!steam) continue;
        std::error_code ec;
        if (std::any_of(seen_steam.begin(), seen_steam.end(),
                        [&](const fs::path& s) { return fs::equivalent(s, *steam, ec); }))
            continue;
        seen_steam.push_back(*steam);
        for (const auto& library : steam_libraries(*steam))
            add(library / "steamapps" / "common" / path_from_utf8(STEAM_GAME_FOLDER), "Steam");
    }
    // These come last, so a folder already found through a Steam library keeps "Steam" as its
    // store.
    for (const auto& folder : places.game_folders) add(folder, "GOG");
    return found;
}

}  // namespace engine
