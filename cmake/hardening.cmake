# The hardening Debian builds its packages with (dpkg-buildflags with bindnow):
# stack protector, fortified C library calls, read-only relocations bound at start.
# Sanitizer and fuzz builds go without: _FORTIFY_SOURCE clashes with their own
# checks of the same calls. The Windows build goes without too: those flags need
# MinGW's libssp there, and the relocation flags are for ELF only.
option(LUNAVEX_HARDENING "Build with Debian's hardening flags" ON)

if(LUNAVEX_HARDENING AND NOT LUNAVEX_SANITIZE AND NOT LUNAVEX_FUZZ
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Fortify works only with optimisation; without it glibc warns and checks nothing.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
