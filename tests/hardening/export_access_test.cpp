// Exports run as processes where the mods folder may not be written, another export
// holds it, a subfolder is another file system, or the file system cannot swap two
// folders: each ends at once or waits only while it says so, and the user's entries
// stay whole and in one place.
#include "cli_process.h"
#include "engine/export_lock.h"
#include "hardening_support.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string GAME_DATA = std::string(TEST_DATA_DIR) + "/fixtures/dw2";
// Ends at the opening quote so that named_after returns the folder and the rest of the sentence.
const std::string WAITS = "Ein anderer Export arbeitet im Mods-Ordner '";

// Creates missing parent folders first. The temporary stream closes at the end of its statement,
// so a process started afterwards sees all the bytes.
void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The path a log line names after `head`, up to the line's end.
std::string named_after(const std::string& log, const std::string& head) {
    const auto at = log.find(head);
    if (at == std::string::npos) return {};
    // Without a newline after `head`, find gives npos and substr clips the huge count to the end
    // of the log. The result is empty when `head` is missing, so callers can test for that.
    const auto from = at + head.size();
    return log.substr(from, log.find('\n', from) - from);
}

class export_access : public ::testing::Test {
protected:
    // Must be declared before `mods`, whose initialiser uses its path. Each test gets its own
    // fixture object and so its own folder.
    test::TempDir tmp;
    const fs::path mods = tmp.path() / "mods";
    void SetUp() override { fs::create_directories(mods); }

    std::vector<std::string> export_args(const std::string& name) const {
        return {LUNAVEX_CLI, "--source", GAME_DATA, "--mod-folder", mods.string(), "--mod-name", name};
    }
    // Reports a failed export with its error output but does not stop the test. Callers that need
    // the export to go on wrap the returned code in ASSERT_EQ.
    int export_mod(const std::string& name) {
        test::CliProcess p(export_args(name));
        const int code = p.finish();
        EXPECT_EQ(code, 0) << p.err();
        return code;
    }
};

}  // namespace

TEST_F(export_access, a_mods_folder_the_user_may_not_write_is_an_error_at_once) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the export as another user";
    // The program and the game data where that user can reach them, wherever the tree is.
    const fs::path cli = tmp.path() / "lunavex-cli", src = tmp.path() / "src";
    fs::copy_file(LUNAVEX_CLI, cli);
    fs::copy(GAME_DATA, src);
    // Clearing the supplementary groups matters: a group kept from root could still grant access
    // to the folder.
    const std::vector<std::string> as_nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                                cli.string()};
    struct Case {
        std::string name;
        fs::perms mode;
        bool before_building;
    };
    // Read-only, and writable but closed to reading (the lock cannot be taken).
    const Case cases[] = {{"read-only", fs::perms(0755), true}, {"no reading", fs::perms(0333), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root owns the folder, so the last octal digit applies to the other user: 5 allows
        // reading and entering, 3 writing and entering.
        fs::permissions(mods, c.mode);
        auto args = as_nobody;
        args.insert(args.end(), {"--source", src.string(), "--mod-folder", mods.string(), "--mod-name", "M"});
        test::CliProcess p(args);
        EXPECT_EQ(p.finish(), 1) << p.out() << p.err();
        EXPECT_NE(p.err().find("In den Mods-Ordner '" + mods.string() + "' darf nicht geschrieben werden: "),
                  std::string::npos)
            << p.err();
        if (c.before_building) {
            EXPECT_EQ(p.out().find("Geladene Dateien"), std::string::npos) << "built before refusing";
        }
        EXPECT_TRUE(fs::is_empty(mods));
    }
    fs::permissions(mods, fs::perms(0755));
}

TEST_F(export_access, an_export_and_an_output_into_an_exported_mod_folder_wait_for_a_held_lock_and_say_so) {
    // Makes mods/A an exported mod folder, which is what the second case needs for its output to
    // wait on the lock.
    ASSERT_EQ(export_mod("A"), 0);
    auto held = engine::ExportLock::try_take(mods);
    ASSERT_TRUE(held);
    struct Case {
        std::string name;
        std::vector<std::string> args;
        fs::path written;
    };
    const Case cases[] = {
        {"export", export_args("M"), mods / "M"},
        {"output into an exported mod folder",
         {LUNAVEX_CLI, "--source", GAME_DATA, "--out", (mods / "A" / "mine.xml").string()},
         mods / "A" / "mine.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CliProcess p(c.args);
        // Seeing the message proves that the process has reached the lock. Only then do the checks
        // that nothing is written yet mean anything, and only then may the lock be released.
        ASSERT_TRUE(p.wait_for(WAITS)) << p.out() << p.err();
        EXPECT_EQ(named_after(p.out(), WAITS), mods.string() + "'; es wird höchstens 30 s darauf gewartet …");
        EXPECT_FALSE(fs::exists(c.written));
        held.reset();
        EXPECT_EQ(p.finish(), 0) << p.err();
        EXPECT_TRUE(fs::exists(c.written));
        // Taken again only after the process has ended, so the next case starts against a held
        // lock.
        held = engine::ExportLock::try_take(mods);
        ASSERT_TRUE(held);
    }
    // An output anywhere else has nothing to wait for.
    test::CliProcess elsewhere({LUNAVEX_CLI, "--source", GAME_DATA, "--out", (tmp.path() / "mine.xml").string()});
    // The lock taken in the last round is still held here, so finishing without the waiting
    // message shows that this output does not use it.
    EXPECT_EQ(elsewhere.finish(), 0) << elsewhere.err();
    EXPECT_EQ(elsewhere.out().find(WAITS), std::string::npos);
}

TEST_F(export_access, a_mount_point_in_a_mod_folder_is_left_where_it_is_and_named) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    ASSERT_EQ(export_mod("M"), 0);
    const fs::path mount_point = mods / "M" / "mnt";
    fs::create_directories(mount_point);
    if (::mount("lunavex-test", mount_point.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    write_file(mount_point / "data.txt", "data");
    write_file(mods / "M" / "notes.txt", "mine");

    test::CliProcess p(export_args("M"));
    const int code = p.finish();
    // The log tells where the mount is now. Without such a line it is taken to be at its first
    // place.
    const std::string left = named_after(p.out(), "es bleibt im alten Ordner: ");
    // Unmounted before any check that can end the test, so that a failure does not leave a mount
    // inside the temporary folder that is about to be removed.
    if (!left.empty()) ::umount2(left.c_str(), MNT_DETACH);
    else ::umount2(mount_point.c_str(), MNT_DETACH);
    ASSERT_EQ(code, 0) << p.err();
    EXPECT_TRUE(left.starts_with((mods / ".lunavex-tmp" / "M.").string()) && left.ends_with("/mnt")) << p.out();
    EXPECT_EQ(p.err(), "");
    // data.txt is not among the six, as it stayed behind on the mount.
    EXPECT_EQ(test::folder_fingerprint(mods / "M").size(), 6u) << "the mod's five files and the notes";
    // Unmounted, the mount point is an empty folder of the user's: the next export
    // puts it back into the mod and clears the rest.
    EXPECT_EQ(export_mod("M"), 0);
    EXPECT_TRUE(fs::is_directory(mount_point));
    EXPECT_FALSE(fs::exists(mods / ".lunavex-tmp"));
}

TEST_F(export_access, without_a_swap_in_one_step_a_re_export_keeps_every_entry_and_link) {
    ASSERT_EQ(export_mod("M"), 0);
    write_file(mods / "M" / "notes.txt", "mine");
    write_file(mods / "M" / "textures" / "t.dds", "texture");
    write_file(tmp.path() / "outside" / "shared.dds", "shared");
    fs::create_directory_symlink(tmp.path() / "outside", mods / "M" / "shared");
    // Taken after the user's entries are added, so the comparison covers them together with the
    // files the export writes itself.
    const auto before = test::folder_fingerprint(mods / "M");

    // Set after the first export, which therefore ran normally. The processes started below
    // inherit these variables until the test ends.
    const test::ScopedEnv no_swap(test::without_exchange());
    // The second round starts from a folder that the path without a swap has itself produced.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(export_mod("M"), 0);
        EXPECT_EQ(test::folder_fingerprint(mods / "M"), before);
        EXPECT_TRUE(fs::is_symlink(mods / "M" / "shared"));
        // Clearing the old folder must remove the link and not follow it, or this file outside the
        // mods folder would be lost.
        EXPECT_EQ(test::read_bytes(tmp.path() / "outside" / "shared.dds"), "shared");
        EXPECT_EQ(test::names_starting(mods, ""), std::vector<std::string>{"M"});
    }
}

// exFAT through FUSE, as a Steam library shared with Windows often is: no swap in one
// step, no links, letter case ignored and each spelling a file of its own.
TEST_F(export_access, on_exfat_a_re_export_works_and_other_spellings_are_refused) {
    const auto tool = [](const std::vector<std::string>& args) {
        test::CliProcess p(args);
        const int code = p.finish();
        return std::make_pair(code, p.out() + p.err());
    };
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "no /dev/fuse here";
    const fs::path image = tmp.path() / "exfat.img", disk = tmp.path() / "disk";
    { std::ofstream(image, std::ios::binary).flush(); }
    // Extends the empty file to 64 MiB (64 << 20 = 67108864 bytes) to give the file system its
    // room.
    fs::resize_file(image, 64u << 20);
    if (const auto made = tool({"mkfs.exfat", image.string()}); made.first != 0)
        GTEST_SKIP() << "cannot make an exFAT file system (package exfatprogs): " << made.second;
    const auto loop = tool({"losetup", "-f", "--show", image.string()});
    if (loop.first != 0) GTEST_SKIP() << "no loop device here: " << loop.second;
    // losetup prints the device it chose. Standard output comes first in the joined text, so the
    // first line is the device name.
    const std::string device = loop.second.substr(0, loop.second.find('\n'));
    fs::create_directories(disk);
    if (const auto mounted = tool({"mount.exfat-fuse", device, disk.string()}); mounted.first != 0) {
        // The guard below does not exist yet, so the loop device has to be released by hand on
        // this way out.
        tool({"losetup", "-d", device});
        GTEST_SKIP() << "cannot mount exFAT (package exfat-fuse): " << mounted.second;
    }
    // Its destructor runs on every return from here on, including those of failed assertions, and
    // before the fixture removes the temporary folder holding the image and the mount point.
    struct Unmount {
        std::function<void()> run;
        ~Unmount() { run(); }
    } unmount{[&] {
        // The file system has to be unmounted first, as it still uses the loop device.
        tool({"umount", disk.string()});
        tool({"losetup", "-d", device});
    }};

    const fs::path on_mods = disk / "mods", src = disk / "src";
    fs::create_directories(on_mods);
    fs::copy(GAME_DATA, src);
    const auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {LUNAVEX_CLI};
        all.insert(all.end(), args.begin(), args.end());
        test::CliProcess p(all);
        // Finish comes before reading the streams, so that out() and err() give the complete
        // output.
        const int code = p.finish();
        struct Outcome {
            int code;
            std::string out, err;
        };
        return Outcome{code, p.out(), p.err()};
    };
    const std::vector<std::string> export_mod_args = {"--source", src.string(), "--mod-folder", on_mods.string(),
                                                      "--mod-name", "Mod"};
    ASSERT_EQ(run(export_mod_args).code, 0);
    write_file(on_mods / "Mod" / "notes.txt", "mine");
    write_file(on_mods / "Mod" / "textures" / "t.dds", "texture");
    const auto again = run(export_mod_args);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(test::read_bytes(on_mods / "Mod" / "notes.txt"), "mine");
    EXPECT_EQ(test::read_bytes(on_mods / "Mod" / "textures" / "t.dds"), "texture");
    EXPECT_EQ(test::names_starting(on_mods, ""), std::vector<std::string>{"Mod"});

    // Taken before the refused runs and compared after them, to show that no source file was
    // changed or added.
    const auto sources = test::folder_fingerprint(src);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each name differs from an existing entry only in letter case, and the message must quote the
    // spelling found on disk: asking for "mod" names the folder "Mod".
    const std::vector<Case> cases = {
        {{"--source", src.string(), "--mod-folder", on_mods.string(), "--mod-name", "mod"},
         "den Ordner '" + (on_mods / "Mod").string() + "'"},
        {{"--source", src.string(), "--out", (src / "orbtypes.xml").string()}, "Quelldatei 'OrbTypes.xml'"},
        {{"--source", src.string(), "--out", (src / "RESOURCES.XML").string()}, "Quelldatei 'Resources.xml'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = run(c.args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Geladene Dateien"), std::string::npos) << "built before refusing";
    }
    EXPECT_EQ(test::folder_fingerprint(src), sources);
    EXPECT_EQ(test::names_starting(on_mods, ""), std::vector<std::string>{"Mod"});
}
