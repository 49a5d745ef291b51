#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

// How long an export waits for another one in the same mods folder.
inline constexpr std::chrono::milliseconds EXPORT_LOCK_WAIT = std::chrono::seconds(30);

// What an export does while another holds the mods folder: `waiting` is called once,
// with the mods folder, when it has to wait; after `limit` it gives up.
struct ExportWait {
    std::chrono::milliseconds limit = EXPORT_LOCK_WAIT;
    std::function<void(const std::filesystem::path& mods_folder)> waiting;
};

// Held while an export (or a write into an exported mod folder) works in a mods
// folder. The system lets go for a process that dies.
class ExportLock {
public:
    // The lock when no other export holds it, nullopt when one does; for a window
    // that polls from a timer instead of blocking. Refusal
    // ("export_mods_folder_denied") when the user may not write there, Error when the
    // folder cannot be opened for it.
    static std::optional<ExportLock> try_take(const std::filesystem::path& mods_folder);

    // Waits for the lock, polling, up to `wait.limit`. Refusal ("export_lock_timeout")
    // when another export still holds it then, or as try_take.
    static ExportLock take(const std::filesystem::path& mods_folder, const ExportWait& wait = {});

    ExportLock(ExportLock&& other) noexcept;
    ExportLock& operator=(ExportLock&& other) noexcept;
    ExportLock(const ExportLock&) = delete;
    ExportLock& operator=(const ExportLock&) = delete;
    ~ExportLock();

    const std::filesystem::path& folder() const { return folder_; }

private:
    ExportLock(std::filesystem::path folder, std::intptr_t handle) : folder_(std::move(folder)), handle_(handle) {}
    void release();

    std::filesystem::path folder_;
    std::intptr_t handle_ = -1;  // a descriptor, or a Windows handle
};

// The mods folder whose export lock a write of `file` must hold: the one above the
// nearest folder around `file` that an export made; nullopt when there is none.
std::optional<std::filesystem::path> export_lock_folder_for(const std::filesystem::path& file);

}  // namespace engine
