#include "engine/regular_file.h"

#include "engine/error.h"
#include "engine/source_set.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#ifdef __linux__
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

#ifdef __linux__
namespace {

std::size_t open_descriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

}  // namespace

// A file refused after it was opened (a folder, a FIFO under a source's name) must
// not keep its descriptor: the window loads again and again in one process.
TEST(regular_file, a_file_refused_after_opening_leaves_no_descriptor_open) {
    test::TempDir tmp;
    fs::create_directories(tmp.path() / "folder");
    ::mkfifo((tmp.path() / "fifo").c_str(), 0644);
    fs::create_directories(tmp.path() / "src" / "OrbTypes.xml");
    const std::size_t before = open_descriptors();
    for (int i = 0; i < 100; ++i) {
        for (const char* name : {"folder", "fifo"})
            EXPECT_THROW((void)engine::read_regular_file(tmp.path() / name, name), engine::ReadError);
        EXPECT_THROW((void)engine::load_sources(tmp.path() / "src"), engine::Error);
    }
    EXPECT_EQ(open_descriptors(), before);
}
#endif
