/*
 * Waits for a mods folder's lock by repeating try_take, hands a held lock from one object to
 * another, and finds which folder's lock guards a given file. take blocks its thread until it
 * holds the lock or throws. A moved-from lock keeps handle -1, so only the receiving object
 * releases the system's lock.
 */
#include "export_lock.h"

#include "export_refusals.h"
#include "folder_entries.h"
#include "mod_folder.h"
#include "utf8_path.h"

#include <algorithm>
#include <thread>

namespace engine {
namespace fs = std::filesystem;

ExportLock ExportLock::take(const fs::path& mods_folder, const ExportWait& wait) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + wait.limit;
    for (bool told = false;; told = true) {
        if (auto lock = try_take(mods_folder)) return std::move(*lock);
        const auto now = Clock::now();
        // The limit is tested after an attempt, so even a limit of zero tries once.
        if (now >= until) {
            // Rounds up, so a limit of 1500 ms is reported as 2 seconds.
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait.limit).count();
            throw Refusal("export_lock_timeout", {{"path", utf8_of(mods_folder)}, {"seconds", std::to_string(seconds)}});
        }
        if (!told && wait.waiting) wait.waiting(mods_folder);
        // Sleeping no longer than the time left (20 ms rather than 50 when 20 remain) leaves one
        // last attempt at the deadline.
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(50), until - now));
    }
}

ExportLock::ExportLock(ExportLock&& other) noexcept
    : folder_(std::move(other.folder_)), handle_(std::exchange(other.handle_, -1)) {}

ExportLock& ExportLock::operator=(ExportLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far must go first, or overwriting its handle would leave it open and
        // locked.
        release();
        folder_ = std::move(other.folder_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

ExportLock::~ExportLock() { release(); }

std::optional<fs::path> export_lock_folder_for(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec).lexically_normal();
    if (ec) return std::nullopt;
    // Stops at the root, which is its own parent and would keep the loop running forever.
    for (fs::path folder = absolute.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (entry_kind(folder) == EntryKind::folder && exported_files(folder, utf8_of(folder.filename())))
            return folder.parent_path();
    }
    return std::nullopt;
}

}  // namespace engine
