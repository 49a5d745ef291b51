#include "project/value_watch.h"

#include <gtest/gtest.h>

namespace {

using project::ValueWatch;

// A state of one field and one row, as the watch sees it and as the document holds it.
struct Watched {
    inputs::TextVarPtr field = inputs::make_text_var("a");
    std::array<inputs::TextVarPtr, 4> row{inputs::make_text_var("1"), inputs::make_text_var("2"),
                                          inputs::make_text_var("3"), inputs::make_text_var("4")};
    project::DocumentSnapshot state = [] {
        project::DocumentSnapshot s;
        s.fields = {"a"};
        s.rows = {{7, {"1", "2", "3", "4"}}};
        return s;
    }();
};

}  // namespace

TEST(value_watch, gives_what_was_set_at_its_place_and_nothing_twice) {
    Watched w;
    ValueWatch watch;
    watch.follow({{w.field}, {w.row}, {}, {}});
    ASSERT_TRUE(watch.following());
    w.row[2]->set("30");
    w.row[0]->set("1");  // set, but to what it held
    w.field->set("b");
    const auto patch = watch.take_changes(w.state);
    ASSERT_EQ(patch.rows.size(), 1u);
    EXPECT_EQ(patch.rows[0].first, 0u);
    EXPECT_EQ(patch.rows[0].second.second, (std::array<std::string, 4>{"1", "2", "30", "4"}));
    ASSERT_EQ(patch.fields.size(), 1u);
    EXPECT_EQ(patch.fields[0].second, "b");
    EXPECT_EQ(w.state.fields[0], "b");
    EXPECT_TRUE(watch.take_changes(w.state).empty());
}

// The same variable at two places cannot be told apart by its place: the watch says so,
// and the document then looks at itself as a whole.
TEST(value_watch, a_variable_at_two_places_is_not_followed_until_it_is_at_one) {
    Watched w;
    ValueWatch watch;
    watch.follow({{w.field, w.row[1]}, {w.row}, {}, {}});
    EXPECT_FALSE(watch.following());
    watch.follow({{w.field}, {w.row}, {}, {}});
    EXPECT_TRUE(watch.following());
    w.row[1]->set("20");
    EXPECT_EQ(watch.take_changes(w.state).rows.size(), 1u);
}
