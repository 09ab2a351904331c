# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The browser build: the layout's serif embedded from Debian's fonts-liberation2,
# and the site any static web host can serve, in build-web/site/.

set(TARVINA_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH
    "The folder of Liberation Serif's TrueType files (Debian's fonts-liberation2)")
foreach(face Bold Italic)
  if(NOT EXISTS ${TARVINA_FONT_DIR}/LiberationSerif-${face}.ttf)
    message(FATAL_ERROR "${TARVINA_FONT_DIR}/LiberationSerif-${face}.ttf is missing: install fonts-liberation2 or set TARVINA_FONT_DIR")
  endif()
endforeach()

# Debian's Python, which Debian's fontTools is for.
find_program(TARVINA_PYTHON python3 HINTS /usr/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
execute_process(COMMAND ${TARVINA_PYTHON} -c "import fontTools" RESULT_VARIABLE no_font_tools OUTPUT_QUIET ERROR_QUIET)
if(no_font_tools)
  message(FATAL_ERROR "${TARVINA_PYTHON} has no fontTools: install python3-fonttools or set TARVINA_PYTHON")
endif()

# The window's layout as JSON (window/layout_json.cpp, run in node), for the
# page, the credits line's face and the browser tests.
find_program(NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_executable(tarvina_layout_json ${PROJECT_SOURCE_DIR}/window/layout_json.cpp)
target_include_directories(tarvina_layout_json PRIVATE ${PROJECT_SOURCE_DIR})
target_link_options(tarvina_layout_json PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
target_link_libraries(tarvina_layout_json PRIVATE tarvina_warnings)
set(TARVINA_LAYOUT_JSON ${PROJECT_BINARY_DIR}/layout.json)
add_custom_command(OUTPUT ${TARVINA_LAYOUT_JSON}
  COMMAND sh -c "'${NODE}' '$<TARGET_FILE:tarvina_layout_json>' > '${TARVINA_LAYOUT_JSON}'"
  DEPENDS tarvina_layout_json VERBATIM)
add_custom_target(tarvina_layout DEPENDS ${TARVINA_LAYOUT_JSON})

# The two faces under a family of our own, Tarvina Serif (the fonts' licence
# keeps their reserved name for the fonts as they are): the Bold as it is, and
# of the Italic only the glyphs of the one line drawn in it, the credits line:
# 12 kB of the face's 376 kB.
set(web_fonts ${PROJECT_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${web_fonts}/TarvinaSerif-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts}
  COMMAND ${TARVINA_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/web_font.py
          ${TARVINA_FONT_DIR}/LiberationSerif-Bold.ttf ${web_fonts}/TarvinaSerif-Bold.ttf "Tarvina Serif"
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_font.py ${TARVINA_FONT_DIR}/LiberationSerif-Bold.ttf
  VERBATIM)
add_custom_command(OUTPUT ${web_fonts}/TarvinaSerif-Italic.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts}
  COMMAND ${TARVINA_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/web_font.py
          ${TARVINA_FONT_DIR}/LiberationSerif-Italic.ttf ${web_fonts}/TarvinaSerif-Italic.ttf "Tarvina Serif"
          ${TARVINA_LAYOUT_JSON} credits
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_font.py ${TARVINA_FONT_DIR}/LiberationSerif-Italic.ttf
          ${TARVINA_LAYOUT_JSON}
  VERBATIM)
set(faces ${web_fonts}/TarvinaSerif-Bold.ttf ${web_fonts}/TarvinaSerif-Italic.ttf)
qt_add_resources(tarvina_window fonts PREFIX /fonts BASE ${web_fonts} FILES ${faces})

# Qt's own texts in Ukrainian, as a resource where window/qt_texts.cpp looks
# first: only those of the classes a player meets (the entry's and the
# history's scroll bar's context menus, the keys' names in them, what a screen
# reader is told a control does), a seventh of Qt's whole translation.
set(TARVINA_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "The folder of Qt's translations (Debian's qt6-translations-l10n)")
find_program(TARVINA_LCONVERT lconvert HINTS ${QT_HOST_PATH}/lib/qt6/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(texts ${TARVINA_QT_TRANSLATIONS_DIR}/qtbase_uk.qm)
if(EXISTS ${texts})
  set(kept_texts ${PROJECT_BINARY_DIR}/translations/qtbase_uk.qm)
  add_custom_command(OUTPUT ${kept_texts}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/translations
    COMMAND ${TARVINA_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/web_texts.py ${TARVINA_LCONVERT} ${texts} ${kept_texts}
            QLineEdit QScrollBar QUnicodeControlCharacterMenu QShortcut QAccessibleActionInterface
            QApplication QGuiApplication QWidget
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_texts.py ${texts}
    VERBATIM)
  qt_add_resources(tarvina_window qt_translations PREFIX /translations
    BASE ${PROJECT_BINARY_DIR}/translations FILES ${kept_texts})
endif()

# The game's own code compiled to LLVM bitcode, as the cached Qt's is
# (scripts/qt_wasm.sh), for the link to optimise as one program.
set_property(TARGET tarvina_core tarvina_window APPEND PROPERTY COMPILE_OPTIONS -flto)

# The page, the loader and the program, with the licences of what the program
# holds; the manifest, its icons and the service worker make it an installable
# game that plays offline.
function(add_web_site target)
  set(site ${PROJECT_BINARY_DIR}/site)
  # The page, with the window's sizes written in.
  set(page ${PROJECT_BINARY_DIR}/page/index.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/page
    COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/cmake/web_page.mjs ${TARVINA_LAYOUT_JSON}
            ${PROJECT_SOURCE_DIR}/web/index.html ${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_page.mjs ${PROJECT_SOURCE_DIR}/web/index.html ${TARVINA_LAYOUT_JSON}
    VERBATIM)
  add_custom_target(${target}_page DEPENDS ${page})
  # Copied on every build, when changed: cheap, and never stale.
  set(top ${page} ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/tree.js ${PROJECT_SOURCE_DIR}/web/start.js
      ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/assets/cup.png
      ${PROJECT_SOURCE_DIR}/assets/cup-192.png ${PROJECT_SOURCE_DIR}/assets/cup-512.png
      $<TARGET_FILE_DIR:${target}>/${target}.js $<TARGET_FILE_DIR:${target}>/${target}.wasm)
  set(licences ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt ${PROJECT_SOURCE_DIR}/LICENSES/OFL-1.1.txt
      ${PROJECT_SOURCE_DIR}/web/fonts-notice.txt)
  # The site's files by their addresses, which the service worker keeps.
  set(addresses index.html page.js tree.js start.js manifest.webmanifest cup.png cup-192.png cup-512.png
      ${target}.js ${target}.wasm)
  foreach(licence ${licences})
    get_filename_component(name ${licence} NAME)
    list(APPEND addresses licences/${name})
  endforeach()
  add_custom_target(${target}_site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/licences
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${top} ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${licences} ${site}/licences
    # Qt's loader, which an older build shipped.
    COMMAND ${CMAKE_COMMAND} -E rm -f ${site}/qtloader.js ${site}/qtloader.js.gz ${site}/qtloader.js.br
    # Last, the service worker, which names the files with their hashes.
    COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/cmake/web_worker.mjs ${PROJECT_SOURCE_DIR}/web/sw.js ${site} ${addresses}
    VERBATIM)
  add_dependencies(${target}_site ${target} ${target}_page)
endfunction()

# How the browser's programs are compiled and linked, the game and the floor it
# is measured against alike (bench/web_floor.cmake): to bitcode as Qt is, and
# for size, since a phone downloads the whole program before it draws anything;
# for browsers only, and without emscripten's fetch API, which only Qt's network
# module, left out, uses.
function(tarvina_web_program target)
  target_compile_options(${target} PRIVATE -flto)
  target_link_options(${target} PRIVATE -Oz -sENVIRONMENT=web -sFETCH=0)
  # Nor with emscripten's JavaScript functions made from text (embind's
  # invokers, val's constructor calls), which the page's policy refuses.
  target_link_options(${target} PRIVATE -sDYNAMIC_EXECUTION=0)
  # Qt starts a program with 50 MB of memory; these need less, and grow.
  set_property(TARGET ${target} PROPERTY QT_WASM_INITIAL_MEMORY 16MB)
  target_link_libraries(${target} PRIVATE tarvina_no_style_icons)
endfunction()

# Leaves out of every program the resource objects of Qt's imported MODULE
# whose file names match PATTERN, by emptying their imported objects.
function(leave_out_qt_resources module pattern)
  foreach(n RANGE 1 9)
    if(TARGET Qt6::${module}_resources_${n})
      get_target_property(objects Qt6::${module}_resources_${n} IMPORTED_OBJECTS_RELEASE)
      if(objects MATCHES "${pattern}")
        set_target_properties(Qt6::${module}_resources_${n} PROPERTIES IMPORTED_OBJECTS_RELEASE "")
      endif()
    endif()
  endforeach()
endfunction()

# Qt's widgets link in the icons of its styles (for file dialogs, message
# boxes, dock widgets, tool bars and the macOS style) whether a program shows
# them or not: 330 kB compressed that none of our windows draws. An empty
# resource of the same name stands in for them where QApplication asks for it.
leave_out_qt_resources(Widgets "/qrc_(qstyle|qstyle1)\\.cpp\\.o$")
# (rcc names a resource after its file.)
qt6_add_resources(no_style_icons ${PROJECT_SOURCE_DIR}/cmake/qstyle.qrc)
add_library(tarvina_no_style_icons OBJECT ${no_style_icons})

# Likewise the browser platform's own fonts for the title bar and Qt's own
# texts (DejaVu Sans, its Mono and Vera: 415 kB compressed), which it loads
# only where they are: those are drawn in the embedded serif instead
# (window/platform_wasm.cpp).
leave_out_qt_resources(QWasmIntegrationPlugin "/qrc_wasmfonts\\.cpp\\.o$")

# Every file of a site that compresses, beside it compressed as a host serves
# it, gzip (.gz) and brotli (.br), each at its best setting. After the site's
# own target, and only for files newer than their compressed copies.
function(compress_web_site site_target site)
  get_target_property(left_out ${site_target} EXCLUDE_FROM_ALL)
  set(all ALL)
  if(left_out)
    set(all)
  endif()
  add_custom_target(${site_target}_compressed ${all}
    COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/cmake/compress_site.mjs ${site}
    VERBATIM)
  add_dependencies(${site_target}_compressed ${site_target})
endfunction()
