#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

struct Entry {
    std::string_view key;
    std::string_view text;
};

// One language: its plain keys, the factor-row labels and the help texts.
struct LanguageTable {
    std::string_view code;
    std::span<const Entry> texts;
    std::span<const Entry> labels;
    std::span<const Entry> help;
};

// The order of the language selector.
inline constexpr std::array<std::string_view, 5> LANGUAGE_CODES{"de", "en", "zh", "ja", "ru"};

// In the order of LANGUAGE_CODES. German comes first: it also serves every other code.
extern const std::array<LanguageTable, 5> TRANSLATIONS;

// The table of `lang`; the German one for an unknown or empty code.
const LanguageTable& language_table(std::string_view lang);

// The text of a plain key in `lang` (German for an unknown code); "" and a debug
// assert for a key the table does not hold. No other language is tried.
std::string_view t(std::string_view lang, std::string_view key);

// The text of `key` in the nested table `table` ("labels" or "help") of `lang`.
// A help key without a text gives the language's `no_help`; any other missing
// path gives "" and a debug assert.
std::string_view t(std::string_view lang, std::string_view table, std::string_view key);

// Every key path of the table of `lang` in table order, nested ones as
// "labels.max_id" and "help.max_id".
std::vector<std::string> key_paths(std::string_view lang);

}  // namespace texts
