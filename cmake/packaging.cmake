# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package.sh). Paths are relative to the prefix, /usr in the package.
include(GNUInstallDirs)
set(LUNAVEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS lunavex-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lunavex)
  install(TARGETS lunavex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${LUNAVEX_PACKAGING_DIR}/lunavex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  set(LUNAVEX_WINDOW_MAN_GZ ${CMAKE_BINARY_DIR}/packaging/lunavex.1.gz)
  add_custom_command(OUTPUT ${LUNAVEX_WINDOW_MAN_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${CMAKE_COMMAND} -E copy ${LUNAVEX_PACKAGING_DIR}/lunavex.1 ${CMAKE_BINARY_DIR}/packaging/lunavex.1
    COMMAND gzip -9n -f ${CMAKE_BINARY_DIR}/packaging/lunavex.1
    DEPENDS ${LUNAVEX_PACKAGING_DIR}/lunavex.1 VERBATIM)
  install(FILES ${LUNAVEX_WINDOW_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${LUNAVEX_PACKAGING_DIR}/org.lunavex.Lunavex.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${LUNAVEX_PACKAGING_DIR}/lunavex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${LUNAVEX_PACKAGING_DIR}/icons/lunavex-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lunavex.png)
  endforeach()
endif()

# Documentation as Debian keeps it: compressed without time stamps, so the same
# sources give the same package.
set(LUNAVEX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lunavex)
install(FILES ${LUNAVEX_PACKAGING_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${LUNAVEX_DOC_DIR})
set(LUNAVEX_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${LUNAVEX_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E copy ${LUNAVEX_PACKAGING_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND gzip -9n -f ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${LUNAVEX_PACKAGING_DIR}/changelog VERBATIM)
set(LUNAVEX_PACKAGE_FILES ${LUNAVEX_CHANGELOG_GZ} ${LUNAVEX_WINDOW_MAN_GZ})
install(FILES ${LUNAVEX_CHANGELOG_GZ} DESTINATION ${LUNAVEX_DOC_DIR})

# The manual page of lunavex-cli, written from its --help and --version.
find_program(LUNAVEX_HELP2MAN help2man)
if(LUNAVEX_HELP2MAN)
  set(LUNAVEX_MAN_GZ ${CMAKE_BINARY_DIR}/packaging/lunavex-cli.1.gz)
  add_custom_command(OUTPUT ${LUNAVEX_MAN_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${LUNAVEX_HELP2MAN} --no-info --no-discard-stderr --section=1
            "--name=build a Distant Worlds 2 orbit and moon mod file" $<TARGET_FILE:lunavex-cli>
            --output=${CMAKE_BINARY_DIR}/packaging/lunavex-cli.1
    COMMAND gzip -9n -f ${CMAKE_BINARY_DIR}/packaging/lunavex-cli.1
    DEPENDS lunavex-cli VERBATIM)
  list(APPEND LUNAVEX_PACKAGE_FILES ${LUNAVEX_MAN_GZ})
  install(FILES ${LUNAVEX_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(package_files ALL DEPENDS ${LUNAVEX_PACKAGE_FILES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lunavex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lunavex developers")
set(CPACK_PACKAGE_CONTACT "The Lunavex developers <dev@lunavex.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "orbit and moon mod builder for Distant Worlds 2")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lunavex reads the orbital-body data of Distant Worlds 2 and writes one
merged mod file in which orbits are rescaled, star and planet sizes changed,
and every planet type that planets list as a moon gets a smaller moon
duplicate. The window sets factors and per-type overrides and exports the
result into the game's mods folder; lunavex-cli builds the same file from the
command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lunavex.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs and buttons follow the window's language with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)

if(LUNAVEX_BUILD_TESTS AND TARGET lunavex)
  add_test(NAME package.deb_holds_its_files_and_passes_lintian
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package.deb_holds_its_files_and_passes_lintian PROPERTIES LABELS package TIMEOUT 300)
endif()
