// The program's UTF-8 text on a Windows console, written in pieces that cut characters.
#include "cli/console_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <windows.h>

TEST(console_text, a_console_shows_every_character_and_a_file_is_no_console) {
    // A console of the test's own, whatever started it.
    ::FreeConsole();
    if (!::AllocConsole()) GTEST_SKIP() << "no console here: error " << ::GetLastError();
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    // wine gives a console only on a terminal or a display: its runs check the program
    // on a terminal from the shell instead.
    if (!cli::is_console(console)) GTEST_SKIP() << "no usable console here";
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
    const COORD start = info.dwCursorPosition;

    const std::string line = "Bitte einen gültigen Quell-Ordner wählen: Zoë ß";
    {
        cli::ConsoleText text(console);
        std::ostream out(&text);
        // Cut in the middle of "ü" and of "ß": each half waits for the other.
        const auto u = line.find("ü") + 1;
        out << line.substr(0, u) << std::flush << line.substr(u, line.size() - 1 - u) << std::flush
            << line.substr(line.size() - 1) << '\n';
    }
    const std::wstring want = L"Bitte einen g\u00fcltigen Quell-Ordner w\u00e4hlen: Zo\u00eb \u00df";
    std::wstring shown(want.size(), L'\0');
    DWORD read = 0;
    ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), start, &read));
    shown.resize(read);
    EXPECT_EQ(shown, want);
    ::CloseHandle(console);
    ::FreeConsole();

    wchar_t file_name[MAX_PATH];
    ASSERT_TRUE(::GetTempFileNameW(L".", L"lvx", 0, file_name));
    const HANDLE file = ::CreateFileW(file_name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE,
                                      nullptr);
    EXPECT_FALSE(cli::is_console(file));
    ::CloseHandle(file);
}
