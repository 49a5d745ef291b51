#include "folder_entries.h"

#include "error.h"
#include "utf8_path.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

// The library's std::filesystem follows links on Windows: the attributes below are
// the entry's own, and FILE_ATTRIBUTE_REPARSE_POINT marks every kind of link.
EntryKind kind_of(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::other;
    return EntryKind::file;
}

std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

bool missing_error(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

}  // namespace

EntryKind entry_kind(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return missing_error(::GetLastError()) ? EntryKind::missing : EntryKind::other;
    return kind_of(attributes);
}

std::vector<FolderEntry> folder_entries(const fs::path& folder) {
    const auto fail = [&](DWORD err) {
        throw Error("Ordner '" + utf8_of(folder) + "' kann nicht gelesen werden: " +
                    std::system_category().message(static_cast<int>(err)));
    };
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                        nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) fail(::GetLastError());
    std::vector<FolderEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back({fs::path(name), kind_of(found.dwFileAttributes)});
    } while (::FindNextFileW(h, &found));
    const DWORD err = ::GetLastError();
    ::FindClose(h);
    if (err != ERROR_NO_MORE_FILES) fail(err);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

std::error_code move_entry(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced; a reparse point
    // is renamed itself.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? std::error_code() : last_error();
}

std::error_code exchange_folders(const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::not_supported);
}

bool exchange_unsupported(const std::error_code& ec) { return ec == std::errc::not_supported; }

std::error_code remove_own_file(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return missing_error(::GetLastError()) ? std::error_code() : last_error();
    if (kind_of(attributes) != EntryKind::file) return std::make_error_code(std::errc::operation_not_permitted);
    // A read-only file the export wrote is still its own to replace.
    if ((attributes & FILE_ATTRIBUTE_READONLY) &&
        !::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)))
        return last_error();
    if (::DeleteFileW(path.c_str()) || missing_error(::GetLastError())) return {};
    return last_error();
}

std::error_code remove_empty_folder(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
    if (kind_of(attributes) != EntryKind::folder) return std::make_error_code(std::errc::not_a_directory);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return ::RemoveDirectoryW(path.c_str()) ? std::error_code() : last_error();
}

std::error_code make_folder(const fs::path& path) {
    return ::CreateDirectoryW(path.c_str(), nullptr) ? std::error_code() : last_error();
}

std::error_code folder_write_access(const fs::path& folder) {
    // Windows decides by the folder's access list, which no attribute shows: only
    // creating a file there tells. The probe goes with its handle.
    static std::mt19937 random{std::random_device{}()};
    const fs::path probe = folder / (L".lunavex-probe-" + std::to_wstring(random()));
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    ::CloseHandle(h);
    return {};
}

bool access_denied(const std::error_code& ec) {
    if (ec.category() == std::system_category())
        return ec.value() == ERROR_ACCESS_DENIED || ec.value() == ERROR_WRITE_PROTECT ||
               ec.value() == ERROR_PRIVILEGE_NOT_HELD;
    return ec == std::errc::permission_denied || ec == std::errc::read_only_file_system;
}

}  // namespace engine
