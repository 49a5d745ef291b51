#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The one failure type of the engine: its text is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

// A file that could not be read; `reason` is the part after the file's name, for
// front ends that word their own message.
class ReadError : public Error {
public:
    ReadError(const std::string& text, std::string reason) : Error(text), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// Running out of memory while reading or building: an Error whose text names the
// file being read, so that front ends report it instead of aborting.
class MemoryError : public Error {
public:
    using Error::Error;
};

// "Datei '<shown>' kann nicht gelesen werden: nicht genug Speicher".
inline MemoryError out_of_memory_reading(const std::string& shown) {
    return MemoryError("Datei '" + shown + "' kann nicht gelesen werden: nicht genug Speicher");
}

}  // namespace engine
