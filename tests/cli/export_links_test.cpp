// Exports into a mods folder that holds links, odd entries and what older versions and
// killed exports left: nothing outside the export's own files is ever deleted, and no
// link is ever gone through.
#include "engine/atomic_file.h"
#include "engine/export_lock.h"
#include "engine/game_mod.h"
#include "engine/utf8_path.h"
#include "tests/cli/cli_call.h"
#include "tests/engine/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using test::read_bytes;
using test::run;

namespace {

const std::string GAME_DATA = std::string(TEST_DATA_DIR) + "/fixtures/dw2";

// Makes missing parent folders first, so a test can name a nested path in one call; an existing
// file is replaced. Binary mode keeps "\n" one byte on Windows, which matters for the marker
// texts. The stream is a temporary, so the file is closed before the next statement runs.
void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every entry below `folder`, never through a link: a file with its bytes, a folder
// as "/", a link as "-> " and where it points.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    // An explicit iterator, since the descent into an entry can only be called off on the iterator
    // itself, not on the entry a range-for hands out.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).generic_string();
        // Asked before is_directory(), which follows links: a link to a folder would otherwise be
        // recorded as "/" and a link to a file as the bytes of its target, so a link swapped for a
        // copy would go unnoticed.
        if (it->is_symlink()) {
            out[name] = "-> " + fs::read_symlink(it->path()).generic_string();
            // Drops any descent into this entry, so the next step goes to its sibling.
            it.disable_recursion_pending();
        } else {
            out[name] = it->is_directory() ? "/" : read_bytes(it->path());
        }
    }
    return out;
}

// Gives each test a mods folder to export into and a folder outside it for links to point at.
// `tmp` has to stay the first member, as both paths are built from it.
class export_links : public ::testing::Test {
protected:
    test::TempDir tmp;
    const fs::path mods = tmp.path() / "mods";
    const fs::path outside = tmp.path() / "outside";

    // The three outside files differ in bytes, so a snapshot of the folder shows a swapped or
    // emptied file as well as a lost one.
    void SetUp() override {
        fs::create_directories(mods);
        write_file(outside / "tex" / "a.dds", "texture a");
        write_file(outside / "tex" / "deep" / "b.dds", "texture b");
        write_file(outside / "shared.dds", "shared");
    }

    // Appends `extra` after the common arguments and returns exit code and both outputs, so a
    // refusal is checked as a result.
    test::CliResult export_mod(const std::string& name, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", name};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    // Makes a link, or says why this system cannot (Windows without the right to; wine
    // reports success and makes none, and its runs make Unix links from the shell).
    static std::string link(const fs::path& target, const fs::path& at, bool folder) {
        std::error_code ec;
        // Windows keeps links to folders and links to files apart, so the caller has to say which
        // kind the target needs.
        if (folder) fs::create_directory_symlink(target, at, ec);
        else fs::create_symlink(target, at, ec);
        if (ec) return "cannot make a link here: " + ec.message();
        // symlink_status looks at the link itself and not at its target. An empty result means the
        // link is there; any other text is the reason to skip.
        return fs::exists(fs::symlink_status(at, ec)) ? std::string() : "this system makes no links";
    }
};

}  // namespace

// Plants a link among the user's entries, then exports three times. Following the link would show
// either as a change in `outside` or as a real folder or file where the link was. The last run,
// for N, checks that exporting a neighbour leaves M alone too.
TEST_F(export_links, a_link_in_a_mod_folder_moves_as_the_link_and_what_it_points_to_stays_whole) {
    struct Case {
        std::string at;  // the link, inside the mod folder
        fs::path target;
        bool folder;
    };
    // Crosses two places with two kinds: at the top of the mod folder or inside a user's folder,
    // pointing to a folder or to a file.
    const std::vector<Case> cases = {
        {"textures", outside / "tex", true},
        {"shared.dds", outside / "shared.dds", false},
        {"sub/textures", outside / "tex", true},
        {"sub/shared.dds", outside / "shared.dds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // Each case starts from a fresh M. remove_all deletes the previous case's link itself, not
        // what it points to, so `outside` is still whole.
        fs::remove_all(mods / "M");
        ASSERT_EQ(export_mod("M").code, 0);
        fs::create_directories(mods / "M" / "sub");
        write_file(mods / "M" / "sub" / "mine.txt", "mine");
        if (const std::string why = link(c.target, mods / "M" / c.at, c.folder); !why.empty()) GTEST_SKIP() << why;
        // Taken before the first run and compared after each, so damage shows at the run that did
        // it.
        const auto before = contents(outside);

        // Again under the same name, then another mod beside it.
        for (const std::string name : {"M", "M", "N"}) {
            const auto r = export_mod(name);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(contents(outside), before);
            EXPECT_TRUE(fs::is_symlink(mods / "M" / c.at));
            EXPECT_EQ(fs::read_symlink(mods / "M" / c.at), c.target);
            EXPECT_EQ(read_bytes(mods / "M" / "sub" / "mine.txt"), "mine");
            // Going through symlink_status, this would also find a link whose target is gone,
            // which plain exists() reports as absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(mods / ".lunavex-tmp"))) << "work left behind";
        }
        fs::remove_all(mods / "N");
    }
}

// Puts something the export did not make under the work folder's name and expects a refusal before
// building. Both snapshots must stay equal, and the one of `mods` holds the planted link or file
// itself, so the export may not clear it out of its way either.
TEST_F(export_links, a_work_folder_that_is_a_link_or_no_folder_is_refused_and_never_entered) {
    // Exported while the work folder's name is still free, so that below M is an existing mod and
    // N a new one.
    ASSERT_EQ(export_mod("M").code, 0);
    write_file(mods / "M" / "notes.txt", "mine");
    const fs::path work = mods / ".lunavex-tmp";
    struct Case {
        std::string name;
        std::function<std::string()> make;  // returns why it cannot, or ""
    };
    const std::vector<Case> cases = {
        {"link to a folder with files", [&] { return link(outside / "tex", work, true); }},
        {"link to the mods folder itself", [&] { return link(mods, work, true); }},
        {"a file", [&] { write_file(work, "not a folder"); return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's link or file, never a link's target; in the first case
        // there is nothing to remove, which is no error.
        fs::remove(work);
        if (const std::string why = c.make(); !why.empty()) GTEST_SKIP() << why;
        const auto before_outside = contents(outside);
        const auto before_mods = contents(mods);
        for (const std::string name : {"M", "N"}) {
            const auto r = export_mod(name);
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_NE(r.err.find(engine::utf8_of(work) + "' ist kein Ordner, wie ihn ein Export anlegt"),
                      std::string::npos)
                << r.err;
            // This text in the output is the sign that the sources were loaded, so its absence
            // shows the refusal came first.
            EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
        }
        EXPECT_EQ(contents(outside), before_outside);
        EXPECT_EQ(contents(mods), before_mods);
    }
}

// One export of Alt meets an older version's mod folder and five of its leftover work folders. It
// has to replace the export's files in the first, keep the user's, and delete only the leftover
// that holds nothing else.
TEST_F(export_links, what_older_versions_left_goes_only_where_it_is_all_their_own) {
    ASSERT_EQ(export_mod("M").code, 0);
    // Real export bytes for the planted mod files. The .bak and _copy files get the same bytes, so
    // equal content alone must not count as proof that the export wrote a file.
    const std::string output = read_bytes(mods / "M" / "OrbTypes_zorvek.xml");
    // An older version's mod folder: its marker names no mod, and it wrote its mod
    // file, mod.json, description.txt and preview.png. The user keeps a copy of the
    // mod file and notes there.
    const fs::path alt = mods / "Alt";
    for (const char* f : {"mod.json", "description.txt", "preview.png"}) write_file(alt / f, "old");
    write_file(alt / "OrbTypes_zorvek.xml", output);
    write_file(alt / "OrbTypes_zorvek.xml.bak", output);
    write_file(alt / "notes.txt", "mine");
    write_file(alt / ".lunavex-export", "Lunavex\n");

    // What such a version left beside a mod while it assembled one.
    const auto old_work = [&](const std::string& name, const std::vector<std::string>& extra) {
        const fs::path f = mods / name;
        for (const char* own : {"mod.json", "description.txt", "preview.png"}) write_file(f / own, "old");
        write_file(f / "OrbTypes_zorvek.xml", output);
        write_file(f / ".lunavex-export", "Lunavex\n");
        for (const auto& e : extra) write_file(f / e, "mine");
        return f;
    };
    // The one folder expected to go. Each of the four after it differs by an extra file or by its
    // marker, and has to stay.
    const fs::path all_its_own = old_work(".Alt.tmp-a1B2c3", {});
    const fs::path with_notes = old_work(".Alt.tmp-d4E5f6", {"notes.txt"});
    const fs::path with_backup = old_work(".Alt.tmp-g7H8i9", {"OrbTypes_zorvek_copy.xml"});
    // Overwrites the "mine" that old_work put there, leaving a copy that differs from the mod file
    // in name only.
    write_file(with_backup / "OrbTypes_zorvek_copy.xml", output);
    const fs::path linked_marker = old_work(".Alt.tmp-j1K2l3", {"notes.txt"});
    // The marker goes first, because a link cannot be made over an existing name.
    fs::remove(linked_marker / ".lunavex-export");
    // The result is ignored on purpose: where no link can be made the folder has no marker at all,
    // and with notes.txt in it must stay just the same.
    link(outside / "shared.dds", linked_marker / ".lunavex-export", false);
    const fs::path other_marker = old_work(".Alt.tmp-m4N5o6", {"notes.txt"});
    fs::remove(other_marker / ".lunavex-export");
    // A genuine marker, but from the export of M in a folder named for Alt.
    fs::copy_file(mods / "M" / ".lunavex-export", other_marker / ".lunavex-export");
    std::map<fs::path, std::map<std::string, std::string>> kept;
    // Snapshots come after the last change to these folders, so any later difference is the
    // export's doing.
    for (const fs::path& f : {with_notes, with_backup, linked_marker, other_marker}) kept[f] = contents(f);

    const auto r = export_mod("Alt");
    ASSERT_EQ(r.code, 0) << r.err;
    // Pins the whole list: the text before it fixes the first name, and the line break right after
    // notes.txt leaves no room for a further one.
    EXPECT_NE(r.out.find("nicht vom Export geschrieben: OrbTypes_zorvek.xml.bak, notes.txt\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(read_bytes(alt / "OrbTypes_zorvek.xml.bak"), output);
    EXPECT_EQ(read_bytes(alt / "notes.txt"), "mine");
    EXPECT_NE(read_bytes(alt / "mod.json"), "old");
    EXPECT_FALSE(fs::exists(all_its_own));
    for (const auto& [folder, before] : kept) {
        SCOPED_TRACE(folder.filename().string());
        EXPECT_EQ(contents(folder), before);
    }
}

TEST_F(export_links, what_a_killed_export_left_goes_back_where_it_belongs) {
    ASSERT_EQ(export_mod("M").code, 0);
    const fs::path m = mods / "M";
    write_file(m / "notes.txt", "mine");
    write_file(m / "textures" / "t.dds", "texture");
    const auto whole = contents(m);
    const fs::path work = mods / ".lunavex-tmp";

    // Killed after moving the user's entries into the new folder, before the swap.
    fs::create_directories(work / "M.qR7sT1");
    for (const char* own : {"OrbTypes_zorvek.xml", "mod.json", "description.txt", "preview.png", ".lunavex-export"})
        fs::copy_file(m / own, work / "M.qR7sT1" / own);
    fs::rename(m / "notes.txt", work / "M.qR7sT1" / "notes.txt");
    fs::rename(m / "textures", work / "M.qR7sT1" / "textures");
    // A user's folder there, which no export made.
    write_file(work / "keep" / "mine.txt", "mine");
    ASSERT_EQ(export_mod("N").code, 0);
    EXPECT_EQ(contents(m), whole);
    EXPECT_EQ(contents(work), (std::map<std::string, std::string>{{"keep", "/"}, {"keep/mine.txt", "mine"}}));
    fs::remove_all(work);

    // Killed between stepping the old folder aside and putting the new one in place.
    fs::create_directories(work);
    fs::rename(m, work / "M.old-uV8wX2");
    ASSERT_EQ(export_mod("N").code, 0);
    EXPECT_EQ(contents(m), whole);
    EXPECT_FALSE(fs::exists(work));

    // Killed as it made its first file, the marker, before writing into it; beside a
    // folder of the user's that holds a file of that name with more beside it.
    write_file(work / "M.yZ3aB4" / ".lunavex-export", "");
    write_file(work / "keep" / ".lunavex-export", "");
    write_file(work / "keep" / "mine.txt", "mine");
    ASSERT_EQ(export_mod("N").code, 0);
    EXPECT_EQ(contents(m), whole);
    EXPECT_EQ(contents(work), (std::map<std::string, std::string>{
                                  {"keep", "/"}, {"keep/.lunavex-export", ""}, {"keep/mine.txt", "mine"}}));
}

TEST_F(export_links, read_only_files_of_an_earlier_export_are_replaced_and_no_work_stays) {
    ASSERT_EQ(export_mod("M").code, 0);
    write_file(mods / "M" / "notes.txt", "mine");
    const auto read_only = [](const fs::path& p) {
        // Taking away all write bits becomes the read-only attribute on Windows. On Unix replacing
        // a file needs rights on its folder, not on the file.
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    // The second round meets files the first one wrote, made read-only again. The versions 1.0.1
    // and 1.0.2 show that mod.json is new each time, and notes.txt is read-only too but has to
    // survive.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& e : fs::directory_iterator(mods / "M")) read_only(e.path());
        const auto r = export_mod("M", {"--mod-version", "1.0." + std::to_string(round + 1)});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_NE(read_bytes(mods / "M" / "mod.json").find("1.0." + std::to_string(round + 1)), std::string::npos);
        EXPECT_EQ(read_bytes(mods / "M" / "notes.txt"), "mine");
        EXPECT_FALSE(fs::exists(mods / ".lunavex-tmp"));
    }
}

TEST_F(export_links, another_spelling_of_an_existing_folder_is_refused_naming_it) {
    ASSERT_EQ(export_mod("Mod").code, 0);
    // Only "Mod" was made, so "mod" exists just where the file system ignores letter case.
    if (!fs::exists(mods / "mod")) GTEST_SKIP() << "the temp folder's file system tells letter case apart";
    const auto before = contents(mods);
    const auto r = export_mod("mod");
    EXPECT_EQ(r.code, 1) << r.err;
    // The message has to give the spelling on disk, 'Mod', and not the one asked for.
    EXPECT_NE(r.err.find("den Ordner '" + engine::utf8_of(mods / "Mod") + "'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
    EXPECT_EQ(contents(mods), before);
}

// Calls the engine directly, so the test can hold the lock itself and choose a short wait.
TEST_F(export_links, an_export_waits_for_a_held_lock_only_as_long_as_asked) {
    auto held = engine::ExportLock::try_take(mods);
    ASSERT_TRUE(held);
    // A second take fails even within one process; without that, the write below would not have to
    // wait.
    EXPECT_FALSE(engine::ExportLock::try_take(mods));
    std::vector<fs::path> told;
    engine::ExportWait wait{std::chrono::milliseconds(200), [&](const fs::path& f) { told.push_back(f); }};
    const auto write = [&] {
        return engine::write_game_mod(mods, {"M", "", "1.0.0"}, "OrbTypes_zorvek.xml", "<x/>", "d", "p", {}, wait);
    };
    try {
        write();
        ADD_FAILURE() << "wrote while another export held the lock";
    } catch (const engine::Refusal& r) {
        EXPECT_EQ(r.key(), "export_lock_timeout");
        EXPECT_NE(std::string(r.what()).find(engine::utf8_of(mods)), std::string::npos) << r.what();
    }
    // Told once for the whole wait, not once per attempt.
    EXPECT_EQ(told, std::vector<fs::path>{mods});
    EXPECT_FALSE(fs::exists(mods / "M"));

    held.reset();
    EXPECT_EQ(write().folder, mods / "M");
    // Still one entry: with the lock free, the second write had no wait to report.
    EXPECT_EQ(told.size(), 1u);
    // The finished write has given the lock back.
    EXPECT_TRUE(engine::ExportLock::try_take(mods));
}
