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

# The real program in a real window under wine, on an X server of the test's
# own, looked at from the host by tst_winewindow (built for Linux by
# scripts/windows.sh, which names its folder in TARVINA_HOST_TESTS).
set(TARVINA_HOST_TESTS "" CACHE PATH "Folder of the Linux-built tst_winewindow")
if(TARVINA_HOST_TESTS)
  add_test(NAME tst_winewindow
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/needs.sh xdotool -- ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh ${CMAKE_CURRENT_SOURCE_DIR}/under_wine.sh
            ${PROJECT_BINARY_DIR}/wine ${TARVINA_HOST_TESTS}/tst_winewindow)
  set_tests_properties(tst_winewindow PROPERTIES
    ENVIRONMENT "TARVINA_EXE=$<TARGET_FILE:tarvina>" RUN_SERIAL ON TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()

# The same under a window manager (openbox), which gives the focus by rules of
# its own: the keys reach the game from the start, and a game is won by them.
if(TARVINA_HOST_TESTS)
  add_test(NAME tst_winewindow_openbox
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/needs.sh xdotool -- ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh ${CMAKE_CURRENT_SOURCE_DIR}/with_openbox.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/under_wine.sh ${PROJECT_BINARY_DIR}/wine ${TARVINA_HOST_TESTS}/tst_winewindow
            theWindowHasTheFocusWhenItOpens windowLooksAsLaidOut aWholeGameIsWon:keyboard)
  set_tests_properties(tst_winewindow_openbox PROPERTIES
    ENVIRONMENT "TARVINA_EXE=$<TARGET_FILE:tarvina>;XVFB_SCREEN=1280x1024x24" RUN_SERIAL ON TIMEOUT 600
    SKIP_RETURN_CODE 77)
endif()

# The same at a display scale of 200 %, on a wine prefix set to 192 dpi and a
# larger screen.
if(TARVINA_HOST_TESTS)
  add_test(NAME tst_winewindow_scale2
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/needs.sh xdotool -- ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh ${CMAKE_CURRENT_SOURCE_DIR}/under_wine.sh
            ${PROJECT_BINARY_DIR}/wine-192dpi ${TARVINA_HOST_TESTS}/tst_winewindow)
  set_tests_properties(tst_winewindow_scale2 PROPERTIES
    ENVIRONMENT "TARVINA_EXE=$<TARGET_FILE:tarvina>;TARVINA_SCALE=2;TARVINA_WINE_DPI=192;XVFB_SCREEN=1600x1200x24"
    RUN_SERIAL ON TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
