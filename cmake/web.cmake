# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The browser build: the layout's serif embedded from Debian's fonts-liberation2,
# and the site any static web host can serve, in build-web/site/.

set(TARVINA_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH
    "The folder of Liberation Serif's TrueType files (Debian's fonts-liberation2)")
set(faces)
foreach(face Bold Italic)
  set(file ${TARVINA_FONT_DIR}/LiberationSerif-${face}.ttf)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install fonts-liberation2 or set TARVINA_FONT_DIR")
  endif()
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS LiberationSerif-${face}.ttf)
  list(APPEND faces ${file})
endforeach()
qt_add_resources(tarvina_window fonts PREFIX /fonts FILES ${faces})

set(TARVINA_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
    "The folder of Qt's translations (Debian's qt6-translations-l10n)")

# The page, the loader and the program, with the licences of what the program
# holds; the manifest, its icons and the service worker make it an installable
# game that plays offline.
function(add_web_site target)
  # Qt's own texts in Ukrainian, put in the program's file system where Qt looks
  # for its translations.
  set(texts ${TARVINA_QT_TRANSLATIONS_DIR}/qtbase_uk.qm)
  if(EXISTS ${texts})
    target_link_options(${target} PRIVATE
      "SHELL:--embed-file ${texts}@${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_uk.qm")
  endif()

  set(site ${PROJECT_BINARY_DIR}/site)
  # Copied on every build, when changed: cheap, and never stale.
  add_custom_target(${target}_site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/licences
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/assets/cup.png
            ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/web/sw.js
            ${PROJECT_SOURCE_DIR}/assets/cup-192.png ${PROJECT_SOURCE_DIR}/assets/cup-512.png
            $<TARGET_FILE_DIR:${target}>/${target}.js $<TARGET_FILE_DIR:${target}>/${target}.wasm
            $<TARGET_FILE_DIR:${target}>/qtloader.js ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt ${PROJECT_SOURCE_DIR}/LICENSES/OFL-1.1.txt
            ${PROJECT_SOURCE_DIR}/web/fonts-notice.txt ${site}/licences
    VERBATIM)
  add_dependencies(${target}_site ${target})
endfunction()
