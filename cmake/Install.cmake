# Installing the game: `cmake --install BUILD [--prefix DIR]` and the Debian package
# (`cpack -G DEB` in the build folder). Everything about where the installed files go lives here.
#
#   bin/spireleap                                the program
#   <libdir>/spireleap/spireleap-window.so       the window module it loads
#   share/spireleap/Data, share/spireleap/content the shipped levels, settings and rigs
#   share/applications/spireleap.desktop         the menu entry
#   share/icons/hicolor/*/apps/spireleap.*       its icon, as SVG and PNGs
#   share/man/man6/spireleap.6.gz                its manual page, made from its help
#
# The program finds the module and the content relative to its own folder, so a prefix can be
# moved or copied whole. Only a program run inside this build tree reads the content from the
# source folder.
include(GNUInstallDirs)

set(SPIRELEAP_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/spireleap)
set(SPIRELEAP_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATADIR}/spireleap)
file(RELATIVE_PATH module_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/spireleap)
file(RELATIVE_PATH content_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/spireleap)
# Only the one file that knows the layout is told it, so nothing else rebuilds when it changes.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/engine/program_files.cpp TARGET_DIRECTORY spireleap_engine
  APPEND PROPERTY COMPILE_DEFINITIONS
  SPIRELEAP_INSTALLED_MODULE_FOLDER="${module_from_program}"
  SPIRELEAP_INSTALLED_CONTENT_FOLDER="${content_from_program}"
  SPIRELEAP_BUILD_TREE="${CMAKE_BINARY_DIR}"
  SPIRELEAP_SOURCE_TREE="${PROJECT_SOURCE_DIR}")

install(TARGETS spireleap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS spireleap_window LIBRARY DESTINATION ${SPIRELEAP_INSTALL_MODULEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Data DESTINATION ${SPIRELEAP_INSTALL_CONTENTDIR}
  FILES_MATCHING PATTERN "*.json")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/rigs DESTINATION ${SPIRELEAP_INSTALL_CONTENTDIR}/content
  FILES_MATCHING PATTERN "*.json" PATTERN "rigs.pack")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/spireleap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/icons/spireleap.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${packaging}/icons/spireleap-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME spireleap.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spireleap)

# The manual page, written from the program's help whenever the program is built.
find_program(GZIP gzip REQUIRED)
set(manual ${CMAKE_BINARY_DIR}/spireleap.6)
add_custom_command(OUTPUT ${manual}.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:spireleap> -DOUTPUT=${manual} -DCONTENT=${content_from_program}
    -DMODULE=${module_from_program} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND ${GZIP} -9nf ${manual}
  DEPENDS spireleap ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page spireleap(6)" VERBATIM)
add_custom_target(spireleap_manual ALL DEPENDS ${manual}.gz)
install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: `cpack -G DEB` in the build folder writes spireleap_<version>_<arch>.deb.
# Packing takes what is built and builds nothing itself: otherwise it would run make over the
# whole tree first, which the install test would do in the middle of the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spireleap)
set(CPACK_PACKAGE_VENDOR "The Spireleap developers")
set(SPIRELEAP_PACKAGE_MAINTAINER "The Spireleap developers <spireleap@localhost>" CACHE STRING
  "The Maintainer of the Debian package: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${SPIRELEAP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait tower puzzle: drag the hero, win every fight with more power")
# CPack indents each line as the control file wants.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The hero stands on its own tower; drag it onto a floor of the tower under\n"
  "attack. It wins a fight only with strictly more power and takes in what it\n"
  "beats; items add, subtract, multiply or divide its power; archers shoot;\n"
  "cleared floors move over to the hero's tower; bosses wait at the end of some\n"
  "rows. 200 levels, played by mouse or touch in a portrait window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with DejaVu Sans, read from where Debian puts it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

# The install test: installs into a temporary prefix, moves it, plays from it with a player's
# environment, and unpacks and plays the Debian package. One process, so one install serves
# every case.
if(TARGET spireleap_test_support)
  add_executable(test_install ${PROJECT_SOURCE_DIR}/tests/install/install_test.cpp)
  target_link_libraries(test_install PRIVATE spireleap_test_support)
  target_compile_definitions(test_install PRIVATE
    SPIRELEAP_CMAKE="${CMAKE_COMMAND}" SPIRELEAP_CPACK="${CMAKE_CPACK_COMMAND}"
    SPIRELEAP_BUILD_FOLDER="${CMAKE_BINARY_DIR}"
    SPIRELEAP_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}" SPIRELEAP_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
    SPIRELEAP_INSTALL_MANDIR="${CMAKE_INSTALL_MANDIR}"
    SPIRELEAP_INSTALL_MODULEDIR="${SPIRELEAP_INSTALL_MODULEDIR}"
    SPIRELEAP_INSTALL_CONTENTDIR="${SPIRELEAP_INSTALL_CONTENTDIR}")
  set_target_properties(test_install PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(test_install spireleap spireleap_window spireleap_manual)
  add_test(NAME InstallTest COMMAND test_install)
  set_tests_properties(InstallTest PROPERTIES TIMEOUT 300)
endif()
