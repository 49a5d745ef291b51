#include "export_lock.h"

#include "error.h"
#include "export_refusals.h"
#include "folder_entries.h"
#include "mod_folder.h"
#include "utf8_path.h"

#include <system_error>
#include <windows.h>

namespace engine {
namespace {

std::string system_reason(DWORD err) { return std::system_category().message(static_cast<int>(err)); }

}  // namespace

// Windows locks no folders: a region lock on a file in the mods folder takes the
// part. The system drops the lock of a process that dies, and the file goes with its
// last handle; while it is on its way out, opening it is denied as in a folder the user
// may not write, which a probe of the folder tells apart.
std::optional<ExportLock> ExportLock::try_take(const std::filesystem::path& mods_folder) {
    const auto lock_file = mods_folder / path_from_utf8(LOCK_FILE);
    const auto fail = [&](DWORD err) -> std::optional<ExportLock> {
        throw Error("Ordner '" + utf8_of(mods_folder) + "' kann nicht gesperrt werden: " + system_reason(err));
    };
    const HANDLE h = ::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        // An older version holds the file itself, unshared, and deletes it on close.
        if (err == ERROR_SHARING_VIOLATION) return std::nullopt;
        if (err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT) {
            // A folder or a read-only file under the lock's name never opens: no use waiting.
            const DWORD attributes = ::GetFileAttributesW(lock_file.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
                return fail(err);
            const std::error_code access = folder_write_access(mods_folder);
            if (access_denied(access))
                throw Refusal("export_mods_folder_denied", {{"path", utf8_of(mods_folder)}, {"reason", access.message()}});
            if (!access) return std::nullopt;  // the file of an export that just ended, on its way out
        }
        return fail(err);
    }
    OVERLAPPED at{};
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return ExportLock(mods_folder, reinterpret_cast<std::intptr_t>(h));
    const DWORD err = ::GetLastError();
    ::CloseHandle(h);
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) return std::nullopt;
    return fail(err);
}

void ExportLock::release() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

}  // namespace engine
