# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build of the game: a GUI program (no console window) with the cup
# as its icon, an application manifest and version information in its
# resources, and Qt's Ukrainian texts inside it, since Windows has no system
# copy of them. Included by the top-level CMakeLists.txt when building for
# Windows.

set_target_properties(tarvina PROPERTIES WIN32_EXECUTABLE ON)
# No link time in the .exe: the same sources make the same file.
target_link_options(tarvina PRIVATE -Wl,--no-insert-timestamp)

# The icon Explorer shows for the program, made from assets/ at the sizes it
# asks for on screens that scale. (A tool window's caption shows no icon.)
set(icon ${PROJECT_BINARY_DIR}/cup.ico)
add_custom_command(OUTPUT ${icon}
  COMMAND ${PROJECT_SOURCE_DIR}/assets/windows_icon.sh ${icon}
  DEPENDS assets/windows_icon.sh assets/cup.svg assets/cup.png VERBATIM)

# The resources, compiled on their own: the C++ flags are not the resource
# compiler's.
set(version_parts ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
configure_file(packaging/windows/tarvina.rc.in ${PROJECT_BINARY_DIR}/tarvina.rc @ONLY)
configure_file(packaging/windows/tarvina.exe.manifest.in ${PROJECT_BINARY_DIR}/tarvina.exe.manifest @ONLY)
find_program(TARVINA_WINDRES NAMES ${CMAKE_RC_COMPILER} x86_64-w64-mingw32-windres windres REQUIRED)
set(resources ${PROJECT_BINARY_DIR}/tarvina_rc.obj)
add_custom_command(OUTPUT ${resources}
  COMMAND ${TARVINA_WINDRES} --codepage=65001 -I ${PROJECT_BINARY_DIR} -O coff
          -i ${PROJECT_BINARY_DIR}/tarvina.rc -o ${resources}
  DEPENDS ${PROJECT_BINARY_DIR}/tarvina.rc ${PROJECT_BINARY_DIR}/tarvina.exe.manifest ${icon} VERBATIM)
target_sources(tarvina PRIVATE ${resources})

# The same qtbase_uk.qm as Debian's Qt installs on Linux, from the host's Qt.
find_file(TARVINA_QTBASE_UK qtbase_uk.qm
  PATHS ${QT_HOST_PATH}/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
qt_add_resources(tarvina_window qt_translations
  PREFIX /translations
  BASE ${QT_HOST_PATH}/share/qt6/translations
  FILES ${TARVINA_QTBASE_UK})
