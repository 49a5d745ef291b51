#include "atomic_file.h"

#include "error.h"
#include "utf8_path.h"

#include <random>
#include <system_error>
#include <windows.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail_because(const fs::path& path, const std::string& why) {
    throw Error("Datei '" + utf8_of(path) + "' kann nicht geschrieben werden: " + why);
}

std::string system_reason(DWORD err) { return std::system_category().message(static_cast<int>(err)); }

[[noreturn]] void fail(const fs::path& path, DWORD err) { fail_because(path, system_reason(err)); }

std::wstring random_part() {
    static const wchar_t LETTERS[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::wstring part(6, L'a');
    for (wchar_t& c : part) c = LETTERS[random() % 62];
    return part;
}

// ".<name>.tmp-", the name cut so that the temporary name fits where the target's fits.
std::wstring temp_prefix(const std::wstring& name) {
    constexpr std::size_t NAME_LIMIT = 255, TAIL = 1 + 5 + 6;
    std::size_t keep = name.size();
    if (keep + TAIL > NAME_LIMIT) {
        keep = NAME_LIMIT - TAIL;
        // Never between the two halves of a surrogate pair.
        if (keep > 0 && name[keep] >= 0xDC00 && name[keep] <= 0xDFFF) --keep;
    }
    return L"." + name.substr(0, keep) + L".tmp-";
}

// A writer keeps its temporary file open, shared with nobody, until the file has its
// final name, and the system closes the files of a dead process. So a temporary file
// that can be deleted belongs to nobody; a live writer's refuses with a sharing error.
void remove_stale_temps(const fs::path& dir, const std::wstring& prefix, const fs::path& own) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring name = it->path().filename().wstring();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 || it->path() == own)
            continue;
        ::DeleteFileW(it->path().c_str());
    }
}

bool write_all(HANDLE h, std::string_view bytes, DWORD& err) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD wrote = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr)) {
            err = ::GetLastError();
            return false;
        }
        done += wrote;
    }
    return true;
}

}  // namespace

void write_file_atomically(const fs::path& given, std::string_view bytes) {
    std::error_code ec;
    fs::path path = given;
    if (fs::is_symlink(given, ec)) {
        fs::path resolved = fs::weakly_canonical(given, ec);
        if (!ec) path = std::move(resolved);
    }
    const auto status = fs::status(path, ec);
    if (fs::is_directory(status)) fail_because(given, "ist ein Ordner");
    if (fs::exists(status) && !fs::is_regular_file(status)) fail_because(given, "keine gewöhnliche Datei");

    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(L".");
    const std::wstring prefix = temp_prefix(path.filename().wstring());
    // Another writer's clean-up may take this writer's file in the moment between its
    // closing and its rename: then the file is written again under a new name.
    for (int attempt = 0;; ++attempt) {
        fs::path tmp;
        HANDLE h = INVALID_HANDLE_VALUE;
        while (h == INVALID_HANDLE_VALUE) {
            tmp = dir / (prefix + random_part());
            h = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) fail(given, ::GetLastError());
        }
        remove_stale_temps(dir, prefix, tmp);
        DWORD err = 0;
        const bool written = write_all(h, bytes, err) && (::FlushFileBuffers(h) || ((err = ::GetLastError()), false));
        ::CloseHandle(h);
        if (!written) {
            ::DeleteFileW(tmp.c_str());
            fail(given, err);
        }
        if (::MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
        err = ::GetLastError();
        ::DeleteFileW(tmp.c_str());
        if (err != ERROR_FILE_NOT_FOUND || attempt == 3) fail(given, err);
    }
}

void write_new_file(const fs::path& path, std::string_view bytes) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) fail(path, ::GetLastError());
    DWORD err = 0;
    const bool written = write_all(h, bytes, err) && (::FlushFileBuffers(h) || ((err = ::GetLastError()), false));
    ::CloseHandle(h);
    if (!written) fail(path, err);
}

fs::path make_staging_folder(const fs::path& parent, const std::string& stem) {
    const std::wstring wide_stem = path_from_utf8(stem).wstring();
    for (;;) {
        const fs::path candidate = parent / (wide_stem + random_part());
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            throw Error("Ordner in '" + utf8_of(parent) + "' kann nicht angelegt werden: " +
                        system_reason(::GetLastError()));
    }
}

void sync_folder(const fs::path&) {}

}  // namespace engine
