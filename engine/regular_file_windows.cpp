#include "regular_file.h"

#include <system_error>
#include <windows.h>

namespace engine {
namespace {

HANDLE handle_of(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

std::string system_reason(DWORD err) { return std::system_category().message(static_cast<int>(err)); }

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, std::string shown) : shown_(std::move(shown)) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) fail("ist ein Ordner");
    // Others may go on reading, writing or renaming the file meanwhile, as on Linux.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) fail(system_reason(::GetLastError()));
    // A pipe or a console under a file's name would block or never end. A constructor
    // that throws runs no destructor: the handle is closed here.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        fail("ist keine gewöhnliche Datei");
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

RegularFile::~RegularFile() {
    if (handle_ != -1) ::CloseHandle(handle_of(handle_));
}

std::size_t RegularFile::read(char* buf, std::size_t n) {
    DWORD got = 0;
    const DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    if (!::ReadFile(handle_of(handle_), buf, want, &got, nullptr)) fail(system_reason(::GetLastError()));
    return got;
}

std::uintmax_t RegularFile::size_hint() const {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(handle_of(handle_), &size) && size.QuadPart > 0 ? static_cast<std::uintmax_t>(size.QuadPart)
                                                                             : 0;
}

bool is_special_file(const std::filesystem::path& path, std::string* kind) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return false;
    if (kind) *kind = std::filesystem::is_directory(status) ? "ein Ordner" : "keine gewöhnliche Datei";
    return true;
}

}  // namespace engine
