#pragma once

#include <cstdint>
#include <filesystem>

namespace settings {

// Held by the one window that saves to a configuration file, through a file
// "<name>.lock" beside it: a second window on the same file finds it taken. The system
// lets go of it when the process ends, however it ends.
class ConfigLock {
public:
    enum class State {
        held,         // this window saves to the file
        taken,        // another window holds it
        unavailable,  // no lock can be made there (a folder the user cannot write)
    };

    explicit ConfigLock(const std::filesystem::path& config_path);
    ~ConfigLock();
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

    State state() const { return state_; }

private:
    std::intptr_t handle_ = -1;
    State state_ = State::unavailable;
};

}  // namespace settings
