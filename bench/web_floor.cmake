# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The floor the browser build is measured against (scripts/web.sh --bench):
# bench/floor.cpp with its serif face embedded as the game embeds its
# faces, linked as the game is, on a page of its own in build-web/floor/.
# Built only when asked for.
qt_add_executable(bench_floor ${PROJECT_SOURCE_DIR}/bench/floor.cpp ${PROJECT_SOURCE_DIR}/bench/web_floor_font.cpp)
set_target_properties(bench_floor PROPERTIES EXCLUDE_FROM_ALL ON)
target_link_libraries(bench_floor PRIVATE Qt6::Widgets tarvina_warnings)
qt_add_resources(bench_floor floor_font PREFIX /fonts FILES ${TARVINA_FONT_DIR}/LiberationSerif-Bold.ttf)
tarvina_web_program(bench_floor)

set(floor_site ${PROJECT_BINARY_DIR}/floor)
add_custom_target(bench_floor_site
  COMMAND ${CMAKE_COMMAND} -E make_directory ${floor_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/bench/web_floor.html ${floor_site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          $<TARGET_FILE_DIR:bench_floor>/bench_floor.js $<TARGET_FILE_DIR:bench_floor>/bench_floor.wasm
          $<TARGET_FILE_DIR:bench_floor>/qtloader.js ${floor_site}
  VERBATIM)
set_target_properties(bench_floor_site PROPERTIES EXCLUDE_FROM_ALL ON)
add_dependencies(bench_floor_site bench_floor)
compress_web_site(bench_floor_site ${floor_site})
