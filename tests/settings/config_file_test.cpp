/*
 * Checks how a configuration file is loaded, saved, compared with the disk and locked, working on
 * real files in temporary folders. The free functions keep nothing between calls, so their tests
 * look only at return values, bytes and folder listings. `ConfigFile` carries what it saw from one
 * call to the next: `load` sets the state that a later `save` or `changed_on_disk` is judged
 * against, so these tests load first. Folder listings are compared as a whole, which also catches
 * stray files beside the expected ones.
 */
#include "settings/config_file.h"
#include "settings/config_lock.h"

#include "engine/error.h"
#include "settings/json_reader.h"
#include "settings/json_writer.h"

#include "../engine/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>

using settings::Json;

namespace {

// The names in `folder`, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    // A directory iterator gives its entries in no specified order, so without the sort the
    // comparisons with fixed lists could fail on some file systems.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(config_file, load_config_gives_an_empty_object_for_any_file_without_one) {
    struct Case { const char* name; const char* content; bool unreadable; };
    // Content that is empty or only white space counts as no configuration yet and leaves
    // `unreadable` false. Content that holds something other than a valid JSON object sets it,
    // even where the JSON itself is valid, as for the list and the text. 1e999 is well-formed but
    // beyond the range of a double.
    const Case CASES[] = {
        {"empty", "", false},          {"blank", " \n", false},       {"invalid", "{\"language\": ", true},
        {"list", "[1, 2]", true},      {"text", "\"de\"", true},       {"nan", "{\"star_min\": NaN}", true},
        {"infinity", "{\"a\": Infinity}", true}, {"too large", "{\"a\": 1e999}", true},
        {"not utf-8", "{\"a\": \"\xff\"}", true},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("vantis_config.json", c.content);
        const auto loaded = settings::load_config(dir.path() / "vantis_config.json");
        EXPECT_EQ(loaded.object, Json::object());
        EXPECT_EQ(loaded.unreadable, c.unreadable);
    }
}

TEST(config_file, load_config_reads_an_object_and_takes_absent_and_folders_calmly) {
    test::TempDir dir;
    // The three leading bytes are the UTF-8 byte order mark, which some editors put first; loading
    // has to skip it rather than call the file invalid.
    dir.write("vantis_config.json", "\xef\xbb\xbf{\"language\": \"en\", \"factors\": {\"max_id\": 300}}");
    const auto loaded = settings::load_config(dir.path() / "vantis_config.json");
    EXPECT_EQ(loaded.object, (Json{{"language", "en"}, {"factors", {{"max_id", 300}}}}));
    EXPECT_FALSE(loaded.unreadable);

    // An absent file is an ordinary start and is not unreadable, whereas a folder under the
    // configuration's name exists but cannot be read, so it is.
    const auto absent = settings::load_config(dir.path() / "none.json");
    EXPECT_EQ(absent.object, Json::object());
    EXPECT_FALSE(absent.unreadable);

    std::filesystem::create_directory(dir.path() / "folder.json");
    EXPECT_TRUE(settings::load_config(dir.path() / "folder.json").unreadable);
}

TEST(config_file, save_config_replaces_the_file_atomically_and_swallows_failures) {
    test::TempDir dir;
    dir.write("vantis_config.json", "{\"language\": \"ru\", \"old\": 1}");
    const Json cfg{{"language", "ja"}};
    EXPECT_TRUE(settings::save_config(dir.path() / "vantis_config.json", cfg));
    // The old text also had the key "old"; comparing all bytes shows that a save replaces the
    // content and does not merge into it.
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json"), settings::json_text(cfg));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"vantis_config.json"});

    // A failed save leaves the file as it was.
    EXPECT_FALSE(settings::save_config(dir.path() / "missing" / "vantis_config.json", cfg));
    // JSON has no notation for infinity, so this save must report failure. The missing folder
    // above fails for the path, this one for the value.
    EXPECT_FALSE(settings::save_config(dir.path() / "vantis_config.json",
                                       Json{{"a", std::numeric_limits<double>::infinity()}}));
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json"), settings::json_text(cfg));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"vantis_config.json"});
}

TEST(config_file, first_save_keeps_an_unreadable_file_as_bak) {
    test::TempDir dir;
    const std::string broken = "{\"source_folder\": \"C:\\Spiele\"}";  // a lone backslash: no JSON
    dir.write("vantis_config.json", broken);
    settings::ConfigFile file(dir.path() / "vantis_config.json");
    // The caller gets a plain empty object here; that the file was unreadable stays within `file`,
    // and the next save acts on it.
    EXPECT_EQ(file.load(), Json::object());

    EXPECT_TRUE(file.save(Json{{"language", "de"}}));
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json.bak"), broken);
    // The exact text matters: two spaces of indent and no line break at the end.
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json"), "{\n  \"language\": \"de\"\n}");

    // Only the file as it was at load is kept; later saves replace in place.
    EXPECT_TRUE(file.save(Json{{"language", "en"}}));
    // A second backup would show up here as another name.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"vantis_config.json", "vantis_config.json.bak"}));
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json.bak"), broken);
}

TEST(config_file, an_earlier_bak_is_not_overwritten) {
    test::TempDir dir;
    // A list is valid JSON but no object, so loading treats it as unreadable and the save has
    // something to keep.
    dir.write("vantis_config.json", "[]");
    dir.write("vantis_config.json.bak", "earlier");
    settings::ConfigFile file(dir.path() / "vantis_config.json");
    (void)file.load();
    EXPECT_TRUE(file.save(Json::object()));
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json.bak"), "earlier");
    // The name ending in .bak is taken, so the content found at load goes to the next numbered
    // name and both backups survive.
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json.bak.2"), "[]");
    EXPECT_EQ(test::read_bytes(dir.path() / "vantis_config.json"), "{}");
}

TEST(config_file, readable_or_absent_files_get_no_bak) {
    for (const char* content : {"{\"language\": \"en\"}", ""}) {
        SCOPED_TRACE(content);
        test::TempDir dir;
        // For the content without characters no file is written, so that round begins with the
        // file absent.
        if (*content != '\0') dir.write("vantis_config.json", content);
        settings::ConfigFile file(dir.path() / "vantis_config.json");
        (void)file.load();
        EXPECT_TRUE(file.save(Json::object()));
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"vantis_config.json"});
    }
}

TEST(config_file, read_json_file_errors_name_the_file_and_place) {
    struct Case { const char* name; const char* content; std::string message; };
    const Case CASES[] = {
        {"syntax", "{\n  \"language\": de\n}",
         "', Zeile 2, Spalte 15: kein gültiges JSON (syntax error while parsing value - invalid literal; last read: "
         "'\"language\": d')"},
        {"cut off", "{\n  \"language\": \"en\",\n", "', Zeile 3, Spalte 1: kein gültiges JSON (syntax error while parsing "
         "object key - unexpected end of input; expected string literal)"},
        {"list", "[]", "' enthält kein JSON-Objekt"},
        {"too large", "{\"star_max\": 1e999}", "': kein gültiges JSON (number overflow parsing '1e999')"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("p.json", c.content);
        try {
            (void)settings::read_json_file(dir.path() / "p.json");
            // Reached only when nothing was thrown; without it a call that wrongly succeeds would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Datei '" + (dir.path() / "p.json").string() + c.message);
        }
    }
    // Unlike `load_config`, which takes an absent file as an empty object, `read_json_file` throws
    // for it.
    test::TempDir dir;
    try {
        (void)settings::read_json_file(dir.path() / "none.json");
        ADD_FAILURE() << "no error";
    } catch (const engine::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei '" + (dir.path() / "none.json").string() + "' kann nicht gelesen werden: " + test::no_such_file());
    }
}

TEST(config_file, changed_on_disk_compares_with_what_this_object_last_read_or_wrote) {
    test::TempDir dir;
    const auto path = dir.path() / "vantis_config.json";
    settings::ConfigFile file(path);
    // Loading an absent file records the absence, so that a file appearing later counts as a
    // change.
    file.load();
    EXPECT_FALSE(file.changed_on_disk());  // absent, as it was
    dir.write("vantis_config.json", "{}");
    EXPECT_TRUE(file.changed_on_disk());  // made by someone else
    file.load();
    EXPECT_FALSE(file.changed_on_disk());
    ASSERT_TRUE(file.save(Json{{"language", "en"}}));
    EXPECT_FALSE(file.changed_on_disk());  // our own write
    dir.write("vantis_config.json", "{\"language\": \"ru\"}");
    EXPECT_TRUE(file.changed_on_disk());
    // Nothing was loaded or saved since the outside write, so the comparison is still with the
    // saved "en"; asking does not move that reference.
    std::filesystem::remove(path);
    EXPECT_TRUE(file.changed_on_disk());  // removed
}

TEST(config_file, a_save_of_the_bytes_the_file_holds_leaves_the_file_in_place) {
    test::TempDir dir;
    const auto path = dir.path() / "vantis_config.json";
    settings::ConfigFile file(path);
    file.load();
    // A file time long past, in whole seconds as every file system keeps them: a write
    // gives the file the time of now.
    const std::filesystem::file_time_type long_ago =
        std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    // Any time other than `long_ago` means that the file was written after its time was set back.
    const auto written = [&] { return std::filesystem::last_write_time(path) != long_ago; };
    ASSERT_TRUE(file.save(Json{{"language", "en"}}));
    std::filesystem::last_write_time(path, long_ago);
    // The same bytes again: the save reports success although it leaves the file alone.
    ASSERT_TRUE(file.save(Json{{"language", "en"}}));
    EXPECT_FALSE(written());
    // Other values, or the same values over a file someone else changed, are written.
    ASSERT_TRUE(file.save(Json{{"language", "ru"}}));
    EXPECT_TRUE(written());
    EXPECT_EQ(test::read_bytes(path), settings::json_text(Json{{"language", "ru"}}));
    dir.write("vantis_config.json", "{}");
    // The outside write gave the file a new time, so it is set back again; otherwise `written`
    // would be true before the save ran.
    std::filesystem::last_write_time(path, long_ago);
    // This object last saved "ru" as well, but the disk now holds {}. A save that compared only
    // with its own last write would skip this one and leave the outside content.
    ASSERT_TRUE(file.save(Json{{"language", "ru"}}));
    EXPECT_TRUE(written());
    EXPECT_EQ(test::read_bytes(path), settings::json_text(Json{{"language", "ru"}}));
}

TEST(config_file, one_lock_per_configuration_until_its_holder_goes) {
    test::TempDir dir;
    const auto path = dir.path() / "vantis_config.json";
    using State = settings::ConfigLock::State;
    {
        settings::ConfigLock first(path);
        EXPECT_EQ(first.state(), State::held);
        // The second lock is refused although it is in the same process, and it lives only for
        // this expression while `first` keeps holding.
        EXPECT_EQ(settings::ConfigLock(path).state(), State::taken);
        // Locks go by configuration file, not by folder: another name in the same folder is free.
        EXPECT_EQ(settings::ConfigLock(dir.path() / "other.json").state(), State::held);
    }
    // `first` ended with the block above, which frees the lock without any explicit release.
    EXPECT_EQ(settings::ConfigLock(path).state(), State::held);
    // No folder to hold a lock in: nothing to take, nothing refused.
    EXPECT_EQ(settings::ConfigLock(dir.path() / "gone" / "vantis_config.json").state(), State::unavailable);
}
