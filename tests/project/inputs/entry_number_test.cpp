#include "project/inputs/entry_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What an entry shows after each text: its number, whether it was typed wrong, and the
// last text that read.
struct Seen {
    std::optional<double> number;
    bool typed_wrong;
    std::string last_number_text;
    bool operator==(const Seen&) const = default;
};

Seen seen(const inputs::NumberVar& var) { return {var.number(), var.typed_wrong(), var.last_number_text()}; }

struct Case {
    const char* made_with;
    std::vector<std::string> typed;
    std::vector<Seen> after;  // the first as made, then one per typed text
};

}  // namespace

TEST(NumberVar, remembers_whether_it_ever_held_a_number_and_reads_each_new_text) {
    const std::vector<Case> cases = {
        {"1.5", {"x", "2,5", "", "2,5"},
         {{1.5, false, "1.5"}, {std::nullopt, true, "1.5"}, {2.5, false, "2,5"}, {std::nullopt, true, "2,5"},
          {2.5, false, "2,5"}}},
        // Empty all along is not typed wrong, nor is a word in a field that never held a number.
        {"", {"abc", "3", "abc"}, {{std::nullopt, false, ""}, {std::nullopt, false, ""}, {3.0, false, "3"},
                                   {std::nullopt, true, "3"}}},
        // Typing the text it was made with again reads the same.
        {"?", {"?", "0.05"}, {{std::nullopt, false, ""}, {std::nullopt, false, ""}, {0.05, false, "0.05"}}},
    };
    for (const Case& c : cases) {
        // Each case twice: the text it was made with read before the first write, and not.
        for (const bool read_first : {true, false}) {
            SCOPED_TRACE(std::string(c.made_with) + (read_first ? ", read first" : ", written first"));
            inputs::NumberVar var(c.made_with);
            if (read_first) EXPECT_EQ(seen(var), c.after[0]);
            for (std::size_t i = 0; i < c.typed.size(); ++i) {
                var.set(c.typed[i]);
                EXPECT_EQ(seen(var), c.after[i + 1]) << "after '" << c.typed[i] << "'";
            }
        }
    }
}

TEST(NumberVar, listeners_see_the_new_text_already_read) {
    inputs::NumberVar var("1");
    std::vector<Seen> heard;
    var.on_change([&](const std::string&) { heard.push_back(seen(var)); });
    var.set("x");
    var.set("4");
    EXPECT_EQ(heard, (std::vector<Seen>{{std::nullopt, true, "1"}, {4.0, false, "4"}}));
}
