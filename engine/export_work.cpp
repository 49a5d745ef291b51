#include "export_work.h"

#include "atomic_file.h"
#include "error.h"
#include "folder_entries.h"
#include "mod_folder.h"
#include "utf8_path.h"

#include <algorithm>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view ASIDE = ".old-";
constexpr std::size_t RANDOM_PART = 6;  // what make_staging_folder appends

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The mod a work folder entry was made for: "<name>.XXXXXX" while it is assembled (and,
// after a swap, for the old folder), "<name>.old-XXXXXX" for an old folder stepped aside.
struct WorkName {
    std::string mod;
    bool aside = false;
};

std::vector<WorkName> work_names(const std::string& entry) {
    std::vector<WorkName> out;
    const std::size_t n = entry.size();
    if (n > ASIDE.size() + RANDOM_PART && entry.compare(n - RANDOM_PART - ASIDE.size(), ASIDE.size(), ASIDE) == 0)
        out.push_back({entry.substr(0, n - RANDOM_PART - ASIDE.size()), true});
    if (n > 1 + RANDOM_PART && entry[n - RANDOM_PART - 1] == '.')
        out.push_back({entry.substr(0, n - RANDOM_PART - 1), false});
    return out;
}

// The mod `folder` (in the work folder) was made for, by its marker; the marker's
// files are returned in `owned`. nullopt when nothing proves it.
std::optional<WorkName> proven_work(const fs::path& folder, std::vector<std::string>& owned) {
    const auto marker = read_export_marker(folder);
    if (!marker) return std::nullopt;
    for (const WorkName& candidate : work_names(utf8_of(folder.filename()))) {
        if (!marker->name.empty() && marker->name != candidate.mod) continue;
        owned = marker->files;
        return candidate;
    }
    return std::nullopt;
}

// True when every file of `owned` is in `folder`: a mod folder as its export left it.
bool whole(const fs::path& folder, const std::vector<std::string>& owned) {
    return std::all_of(owned.begin(), owned.end(),
                       [&](const std::string& f) { return entry_kind(folder / path_from_utf8(f)) == EntryKind::file; });
}

// Removes `folder`'s marker when it is the folder's only entry and does not read as a
// marker: what an export killed between creating it and writing it leaves.
void remove_unwritten_marker(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    try {
        entries = folder_entries(folder);
    } catch (const Error&) {
        return;
    }
    if (entries.size() != 1 || entries[0].kind != EntryKind::file || utf8_of(entries[0].name) != MARKER) return;
    if (!read_export_marker(folder)) remove_own_file(folder / MARKER);
}

}  // namespace

SettledFolder settle_folder(const fs::path& folder, const std::vector<std::string>& owned, const fs::path& home) {
    SettledFolder settled;
    std::vector<FolderEntry> entries;
    try {
        entries = folder_entries(folder);
    } catch (const Error& e) {
        settled.failure = e.what();
        return settled;
    }
    const auto note = [&](const std::string& what, const std::error_code& ec) {
        if (settled.failure.empty()) settled.failure = "'" + what + "': " + ec.message();
    };
    bool others_stay = false;
    for (const FolderEntry& e : entries) {
        const std::string name = utf8_of(e.name);
        if (e.kind == EntryKind::file && contains(owned, name)) continue;
        if (e.kind == EntryKind::mount_point) {
            settled.mounts.push_back(name);
            others_stay = true;
            continue;
        }
        if (!home.empty() && entry_kind(home / e.name) == EntryKind::missing) {
            const std::error_code ec = move_entry(folder / e.name, home / e.name);
            if (!ec) {
                settled.moved.push_back(name + (e.kind == EntryKind::folder ? "/" : ""));
                continue;
            }
            if (!stays_in_place(ec)) note(utf8_of(folder / e.name), ec);
            else (e.kind == EntryKind::link ? settled.links : settled.mounts).push_back(name);
        }
        others_stay = true;
    }
    for (const FolderEntry& e : entries) {
        const std::string name = utf8_of(e.name);
        if (e.kind != EntryKind::file || !contains(owned, name) || name == MARKER) continue;
        if (const std::error_code ec = remove_own_file(folder / e.name)) note(utf8_of(folder / e.name), ec);
    }
    if (others_stay) return settled;
    if (std::error_code ec = remove_own_file(folder / MARKER)) note(utf8_of(folder / MARKER), ec);
    if (std::error_code ec = remove_empty_folder(folder)) note(utf8_of(folder), ec);
    return settled;
}

void clear_stale_work(const fs::path& mods_folder, const fs::path& work) {
    // An export killed between stepping a mod aside and putting the new one in its
    // place left no folder of that name: the old one, still whole, comes back first.
    for (const FolderEntry& e : folder_entries(work)) {
        std::vector<std::string> owned;
        const auto made = e.kind == EntryKind::folder ? proven_work(work / e.name, owned) : std::nullopt;
        if (!made || !made->aside || !whole(work / e.name, owned)) continue;
        const fs::path home = mods_folder / path_from_utf8(made->mod);
        if (entry_kind(home) == EntryKind::missing) move_entry(work / e.name, home);
    }
    for (const FolderEntry& e : folder_entries(work)) {
        if (e.kind != EntryKind::folder) continue;  // never entered: no export makes anything else here
        const fs::path folder = work / e.name;
        std::vector<std::string> owned;
        const auto made = proven_work(folder, owned);
        if (!made) {
            // An export killed before its first file, or while it wrote that file, the
            // marker: then nothing but a marker that proves nothing is there. Anything
            // else stays.
            remove_unwritten_marker(folder);
            remove_empty_folder(folder);
            continue;
        }
        fs::path home = mods_folder / path_from_utf8(made->mod);
        if (entry_kind(home) != EntryKind::folder || !exported_files(home, made->mod)) home.clear();
        settle_folder(folder, owned, home);
    }
}

void clear_old_version_work(const fs::path& mods_folder) {
    constexpr std::string_view TMP = ".tmp-";
    for (const FolderEntry& e : folder_entries(mods_folder)) {
        const std::string name = utf8_of(e.name);
        const std::size_t n = name.size();
        if (e.kind != EntryKind::folder || !name.starts_with('.') || n < 2 + TMP.size() + RANDOM_PART ||
            name.compare(n - RANDOM_PART - TMP.size(), TMP.size(), TMP) != 0)
            continue;
        const fs::path folder = mods_folder / e.name;
        const auto marker = read_export_marker(folder);
        if (!marker || !marker->name.empty()) continue;  // that version's marker named no mod
        std::vector<FolderEntry> inside;
        try {
            inside = folder_entries(folder);
        } catch (const Error&) {
            continue;
        }
        const bool only_its_own = std::all_of(inside.begin(), inside.end(), [&](const FolderEntry& f) {
            return f.kind == EntryKind::file && contains(marker->files, utf8_of(f.name));
        });
        if (only_its_own) settle_folder(folder, marker->files, {});
    }
}

fs::path put_in_place(const fs::path& staging, const fs::path& target, bool replacing) {
    const auto fail = [&](const char* what, const std::error_code& ec) {
        throw Error("Ordner '" + utf8_of(target) + "' kann nicht " + what + ": " + ec.message());
    };
    if (!replacing) {
        if (const std::error_code ec = move_entry(staging, target)) fail("angelegt werden", ec);
        return {};
    }
    const std::error_code ec = exchange_folders(staging, target);
    if (!ec) return staging;
    if (!exchange_unsupported(ec)) fail("ersetzt werden", ec);
    // No swap in one step here (Windows, FAT, exFAT, NTFS, NFS): the old folder steps
    // aside into the work folder and comes back if the new one cannot take its place.
    // A kill between the two renames leaves no folder of that name for a moment; the
    // next export in this mods folder brings the old one back.
    const fs::path aside = make_staging_folder(staging.parent_path(), utf8_of(target.filename()) + std::string(ASIDE));
    remove_empty_folder(aside);
    if (const std::error_code e = move_entry(target, aside)) fail("ersetzt werden", e);
    if (const std::error_code e = move_entry(staging, target)) {
        move_entry(aside, target);
        fail("ersetzt werden", e);
    }
    return aside;
}

}  // namespace engine
