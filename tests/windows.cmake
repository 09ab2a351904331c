# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's own test set-up, included by tests/CMakeLists.txt.

# A static Qt links only the platforms asked for: the offscreen one for the
# widget tests (the program itself gets Qt's default, windows).
foreach(name ${window_tests} tst_hostile)
  qt_import_plugins(${name} INCLUDE Qt6::QOffscreenIntegrationPlugin)
endforeach()

# Every test shares the build's wine prefix, whose server each ends: one at a
# time. The widget tests draw with FreeType, from the Liberation fonts.
set(scale_tests ${scales})
list(TRANSFORM scale_tests PREPEND tst_looks_scale)
set(qt_tests tst_convert tst_game tst_decimal tst_convert_own_decimal tst_netpbm ${window_tests}
  tst_hostile ${scale_tests})
set_tests_properties(${qt_tests} fuzz_corpus fuzz_corpus_own_decimal PROPERTIES RUN_SERIAL ON)
set_property(TEST ${qt_tests} APPEND PROPERTY ENVIRONMENT_MODIFICATION TARVINA_QTEST_LOG=set:1)
set_property(TEST ${window_tests} tst_hostile ${scale_tests}
  APPEND PROPERTY ENVIRONMENT_MODIFICATION QT_QPA_FONTDIR=set:Z:/usr/share/fonts/truetype/liberation2)

# The guess entry's test, as the widget tests run.
qt_import_plugins(tst_guess_entry INCLUDE Qt6::QOffscreenIntegrationPlugin)
set_tests_properties(tst_guess_entry PROPERTIES RUN_SERIAL ON)
set_property(TEST tst_guess_entry APPEND PROPERTY ENVIRONMENT_MODIFICATION TARVINA_QTEST_LOG=set:1
  QT_QPA_FONTDIR=set:Z:/usr/share/fonts/truetype/liberation2)

# The setup program scripts/windows.sh makes, under wine: a second one made
# from the same files, its languages, a silent install, the game started from
# its shortcut and a silent uninstall.
set(zip_name tarvina-${PROJECT_VERSION}-windows-x86_64)
add_test(NAME windows_setup
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/needs.sh makensis:nsis xdotool strings:binutils --
          ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh ${CMAKE_CURRENT_SOURCE_DIR}/under_wine.sh ${PROJECT_BINARY_DIR}/wine
          bash ${CMAKE_CURRENT_SOURCE_DIR}/setup_test.sh ${PROJECT_BINARY_DIR}/${zip_name}-setup.exe
          ${PROJECT_BINARY_DIR}/zip/${zip_name} ${PROJECT_BINARY_DIR}/cup.ico ${PROJECT_VERSION})
set_tests_properties(windows_setup PROPERTIES RUN_SERIAL ON TIMEOUT 600 SKIP_RETURN_CODE 77)

# The real program in a real window under wine, on an X server of the test's
# own, looked at from the host by a Linux program (built by scripts/windows.sh,
# or by scripts/test.sh before it, which names its folder in TARVINA_HOST_TESTS).
set(TARVINA_HOST_TESTS "" CACHE PATH "Folder of the Linux-built tst_winewindow and tst_winereader")
if(NOT TARVINA_HOST_TESTS)
  return()
endif()

# tarvina_wine_window_test(NAME PROGRAM PREFIX [ENVIRONMENT VAR=VALUE...]
#                          [WRAPPERS SCRIPT...] [ARGUMENTS ARGUMENT...])
# PROGRAM, one of the host's tests, under_wine.sh on the wine prefix PREFIX of
# this build, behind WRAPPERS (with_openbox.sh, say) on a private Xvfb; skipped
# without xdotool.
function(tarvina_wine_window_test name program prefix)
  cmake_parse_arguments(PARSE_ARGV 3 test "" "" "ENVIRONMENT;WRAPPERS;ARGUMENTS")
  list(TRANSFORM test_WRAPPERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_test(NAME ${name}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/needs.sh xdotool -- ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh ${test_WRAPPERS}
            ${CMAKE_CURRENT_SOURCE_DIR}/under_wine.sh ${PROJECT_BINARY_DIR}/${prefix} ${TARVINA_HOST_TESTS}/${program}
            ${test_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TARVINA_EXE=$<TARGET_FILE:tarvina>;${test_ENVIRONMENT}" RUN_SERIAL ON TIMEOUT 600 SKIP_RETURN_CODE 77)
endfunction()

# Without a window manager, where wine draws the frame and the X server gives
# the keys to the window under the pointer.
tarvina_wine_window_test(tst_winewindow tst_winewindow wine)
# Under a window manager (openbox), which gives the focus by rules of its own:
# the keys reach the game from the start, and a game is won by them.
tarvina_wine_window_test(tst_winewindow_openbox tst_winewindow wine
  ENVIRONMENT XVFB_SCREEN=1280x1024x24 WRAPPERS with_openbox.sh
  ARGUMENTS theWindowHasTheFocusWhenItOpens windowLooksAsLaidOut aWholeGameIsWon:keyboard)
# At a display scale of 200 %, on a wine prefix set to 192 dpi and a larger screen.
tarvina_wine_window_test(tst_winewindow_scale2 tst_winewindow wine-192dpi
  ENVIRONMENT TARVINA_SCALE=2 TARVINA_WINE_DPI=192 XVFB_SCREEN=1600x1200x24)

# What a screen reader is handed through UI Automation: a stand-in for Windows'
# core, UIAutomationCore.dll, which the test puts into the prefix's system
# folder for the game alone, and the knock a reader gives a window first
# (uia_core.cpp, uia_knock.cpp). Both are built like the game: static, nothing
# beside them.
add_library(uia_core SHARED uia_core.cpp)
set_target_properties(uia_core PROPERTIES OUTPUT_NAME UIAutomationCore PREFIX "")
target_link_libraries(uia_core PRIVATE oleaut32 tarvina_warnings)
target_link_options(uia_core PRIVATE -static)
add_executable(uia_knock uia_knock.cpp)
target_link_libraries(uia_knock PRIVATE tarvina_warnings)
tarvina_wine_window_test(tst_winereader tst_winereader wine
  ENVIRONMENT TARVINA_UIA_CORE=$<TARGET_FILE:uia_core> TARVINA_UIA_KNOCK=$<TARGET_FILE:uia_knock>
  WRAPPERS with_openbox.sh)
