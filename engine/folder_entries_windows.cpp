#include "folder_entries.h"

#include "error.h"
#include "utf8_path.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

bool missing_error(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

// Where `path` leads once every link on the way is followed; "" when the system cannot say.
std::wstring final_path(const fs::path& path) {
    const HANDLE h = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::wstring out(1024, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
    if (n >= out.size()) {
        out.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(h);
    out.resize(n < out.size() ? n : 0);
    return out;
}

// The library's std::filesystem follows links on Windows: the attributes below are
// the entry's own, and FILE_ATTRIBUTE_REPARSE_POINT marks every kind of link. A link
// the system does not mark so (wine shows a Unix link to a file as a plain file, and
// acts on its target) is told by where it leads: elsewhere than its own place in
// `folder_final`, the folder's final path.
EntryKind kind_of(DWORD attributes, const std::wstring& folder_final, const fs::path& entry) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::link;
    if (!folder_final.empty()) {
        const std::wstring own = folder_final + (folder_final.ends_with(L'\\') ? L"" : L"\\") + entry.filename().wstring();
        const std::wstring leads = final_path(entry);
        if (!leads.empty() && ::CompareStringOrdinal(own.c_str(), -1, leads.c_str(), -1, TRUE) != CSTR_EQUAL)
            return EntryKind::link;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::other;
    return EntryKind::file;
}

fs::path parent_of(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(L".") : parent;
}

// wine (as of version 8) renames, deletes and removes what a Unix link points to, not
// the link: there a link is never moved and stays where it is.
bool links_move_as_links() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return !wine;
}

}  // namespace

EntryKind entry_kind(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return missing_error(::GetLastError()) ? EntryKind::missing : EntryKind::other;
    return kind_of(attributes, final_path(parent_of(path)), path);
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
    const std::wstring folder_final = final_path(folder);
    std::vector<FolderEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({fs::path(name), kind_of(found.dwFileAttributes, folder_final, folder / name)});
    } while (::FindNextFileW(h, &found));
    const DWORD err = ::GetLastError();
    ::FindClose(h);
    if (err != ERROR_NO_MORE_FILES) fail(err);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

std::error_code move_entry(const fs::path& from, const fs::path& to) {
    if (!links_move_as_links() && entry_kind(from) == EntryKind::link)
        return std::make_error_code(std::errc::not_supported);
    // Without MOVEFILE_REPLACE_EXISTING nothing at `to` is replaced; a reparse point
    // is renamed itself.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? std::error_code() : last_error();
}

bool stays_in_place(const std::error_code& ec) { return ec == std::errc::not_supported; }

std::error_code exchange_folders(const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::not_supported);
}

bool exchange_unsupported(const std::error_code& ec) { return ec == std::errc::not_supported; }

std::error_code remove_own_file(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return missing_error(::GetLastError()) ? std::error_code() : last_error();
    if (kind_of(attributes, final_path(parent_of(path)), path) != EntryKind::file) return std::make_error_code(std::errc::operation_not_permitted);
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
    if (kind_of(attributes, final_path(parent_of(path)), path) != EntryKind::folder) return std::make_error_code(std::errc::not_a_directory);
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
