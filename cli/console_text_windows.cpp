/*
 * Collects UTF-8 bytes in pending_ and hands them to the console as UTF-16 when a newline, a flush
 * or the destructor asks for it. overflow and xsputn append to the buffer, and the writing goes
 * through write_whole_characters, which holds back a character whose last bytes have not come yet.
 */
#include "cli/console_text.h"

#include <algorithm>
#include <windows.h>

namespace cli {
namespace {

// The length of the longest start of `text` that ends with a whole UTF-8 character.
std::size_t whole_characters(const std::string& text) {
    const std::size_t end = text.size();
    // Steps back over continuation bytes to the last lead byte and compares the length it
    // announces with the bytes present. For "a" E2 82, back is 1 and E2 needs 3 bytes, more than
    // the 2 there, so the result is 1; once AC follows, it is 4.
    std::size_t back = 0;
    while (back < 4 && back < end && (static_cast<unsigned char>(text[end - 1 - back]) & 0xC0) == 0x80) ++back;
    // Empty text, or nothing but continuation bytes: there is no lead byte to wait for, so all of
    // it counts as whole.
    if (back == end) return end;
    const auto lead = static_cast<unsigned char>(text[end - 1 - back]);
    const std::size_t needs = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return needs > back + 1 ? end - 1 - back : end;
}

}  // namespace

ConsoleText::~ConsoleText() { write_whole_characters(); }

ConsoleText::int_type ConsoleText::overflow(int_type c) {
    // An eof carries no character to store, and not_eof reports success for it.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n' && !write_whole_characters()) return traits_type::eof();
    return c;
}

std::streamsize ConsoleText::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<std::size_t>(n));
    // A newline anywhere sends everything held, including whole characters after it.
    if (pending_.find('\n') != std::string::npos && !write_whole_characters()) return 0;
    return n;
}

int ConsoleText::sync() { return write_whole_characters() ? 0 : -1; }

bool ConsoleText::write_whole_characters() {
    const std::size_t size = whole_characters(pending_);
    if (size == 0) return true;
    const int wide_size = ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(size), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(size), wide.data(), wide_size);
    // Taken out before the write, so text that the console refuses is dropped and not sent again
    // by the next flush.
    pending_.erase(0, size);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        // The console may take less than the chunk, so the loop goes on from what it wrote;
        // stopping at zero keeps it from running forever.
        if (!::WriteConsoleW(static_cast<HANDLE>(console_), wide.data() + done, chunk, &wrote, nullptr) || wrote == 0)
            return false;
        done += wrote;
    }
    return true;
}

bool is_console(void* handle) {
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which is the whole test; the mode itself is not
    // used.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(static_cast<HANDLE>(handle), &mode);
}

}  // namespace cli
