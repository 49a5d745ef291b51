// Loaded before the C library (LD_PRELOAD), this answers a swap of two folders as FAT,
// exFAT, NTFS and NFS on Linux do: EINVAL. Every other rename goes through.
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>

extern "C" int renameat2(int old_dir, const char* old_path, int new_dir, const char* new_path, unsigned int flags) {
    if (flags & RENAME_EXCHANGE) {
        errno = EINVAL;
        return -1;
    }
    using Rename = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat2"));
    return real(old_dir, old_path, new_dir, new_path, flags);
}
