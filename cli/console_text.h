#pragma once

#include <streambuf>
#include <string>

namespace cli {

// What the program writes to a Windows console: its UTF-8 text goes out as UTF-16
// through WriteConsoleW, which shows every character whatever the console's code page
// (a console shows UTF-8 bytes garbled, also after "chcp 65001"). A character cut
// between two writes waits for its rest; a line goes out when it is complete.
class ConsoleText : public std::streambuf {
public:
    explicit ConsoleText(void* console) : console_(console) {}
    ~ConsoleText() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes every whole character held; false when the console refuses.
    bool write_whole_characters();

    void* console_;
    std::string pending_;
};

// True when `handle` is a console, not a file or a pipe (which get the UTF-8 bytes).
bool is_console(void* handle);

}  // namespace cli
