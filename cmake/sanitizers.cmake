# Instrumented builds. Sanitizers must see every object of the program, the test
# executables included, so these flags apply to the whole tree.
option(LUNAVEX_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUNAVEX_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

if(LUNAVEX_SANITIZE OR LUNAVEX_FUZZ)
  # Any report ends the run, so a test cannot pass over one. A report's stack trace
  # needs only line tables (inlined frames included), which -g1 gives at a good part
  # of the compile and link time of full debug information; a Debug build keeps -g.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    $<IF:$<CONFIG:Debug>,-g,-g1>)
  add_link_options(-fsanitize=address,undefined)
endif()

if(LUNAVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUNAVEX_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  # Coverage feedback for the libraries; the fuzz executables add the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
