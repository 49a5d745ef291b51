#include "settings/config_lock.h"

#include <windows.h>

namespace settings {

// Opened shared with nobody, the lock file keeps every other window out until its
// handle closes, which the system does for a process that ends.
ConfigLock::ConfigLock(const std::filesystem::path& config_path) {
    const std::filesystem::path lock = config_path.wstring() + L".lock";
    const HANDLE h = ::CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        handle_ = reinterpret_cast<std::intptr_t>(h);
        state_ = State::held;
        return;
    }
    state_ = ::GetLastError() == ERROR_SHARING_VIOLATION ? State::taken : State::unavailable;
}

ConfigLock::~ConfigLock() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace settings
