# SPDX-License-Identifier: MIT
# AUTOMOC scans the headers it was given at configure time; when a re-glob adds a
# header with Q_OBJECT to an existing target, the Ninja autogen step does not rerun
# by itself and the build fails to link (missing vtables).  So the source list is
# kept in a file, and when it changes the autogen stamp is removed: the next build
# then runs moc over the new list.
function(qz_autogen_follows_sources target sources)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  string(REPLACE ";" "\n" text "${sources}")
  set(old "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${list_file}" "${text}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# Library targets are one per folder; their sources are the folder's files, so
# adding a unit needs no edit here.  CONFIGURE_DEPENDS re-globs on every build.
function(qz_folder_library target)
  cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # An empty folder still gets its target so that others can link it.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_LINK})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  qz_autogen_follows_sources(${target} "${sources}")
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

include(GoogleTest)

# Registers every GoogleTest case of a suite as a CTest test of its own, named
# "<prefix>.<Suite>.<Case>" as --gtest_filter names it, so that ctest -R picks
# one case, ctest -j spreads the cases over the cores and a timeout applies to
# one case (ten minutes: the load runs on MariaDB take up to two).  The cases
# are listed when ctest runs (PRE_TEST), not at build time: listing then needs
# no display or server at build time, and a list is never older than the
# executable.  ENVIRONMENT is a list of NAME=VALUE; further
# PROPERTIES follow as key and value.
function(qz_discover_cases target prefix)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;PROPERTIES" ${ARGN})
  set(cases ${prefix}_CASES)
  gtest_discover_tests(${target}
      TEST_PREFIX "${prefix}."
      TEST_LIST ${cases}
      NO_PRETTY_TYPES NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 600 ${ARG_PROPERTIES})
  # A list-valued property loses its separators on the way through the
  # discovery script, so the environment is set by a script of its own that
  # CTest reads after the list of cases.
  set(environment QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 ${ARG_ENVIRONMENT})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${prefix}_environment.cmake")
  file(WRITE "${script}"
       "if(${cases})\n"
       "  set_tests_properties(\${${cases}} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# One GoogleTest executable per test folder.  GUI suites link qz_gui_test_main,
# which creates the QApplication under the offscreen platform, and reuse its
# precompiled header of the Qt and GoogleTest headers that their files share.  The executable
# still runs the whole suite when started by hand; CTest sees its cases.
function(qz_folder_tests target)
  cmake_parse_arguments(ARG "GUI" "" "LINK;ENVIRONMENT;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  qz_autogen_follows_sources(${target} "${sources}")
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE qz_gui_test_main)
    if(QZ_PRECOMPILE_TEST_HEADERS)
      target_precompile_headers(${target} REUSE_FROM qz_gui_test_main)
    endif()
  else()
    target_link_libraries(${target} PRIVATE qz_core_test_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
      QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  qz_discover_cases(${target} ${target} ENVIRONMENT ${ARG_ENVIRONMENT} PROPERTIES ${ARG_PROPERTIES})
endfunction()

# Compiles a stored form of the control kit with uic into OUT_DIR/<name>_ui.h, so
# that a program builds its form without reading XML (and without Qt UiTools) at
# start-up.  The kit's properties are marked for uic on a copy in the build tree
# (cmake/qz_uic_kit_properties.cmake), and uic's writes of them by name become
# calls of their setters (cmake/qz_uic_kit_setters.cmake).  The form's code calls
# setupUi() and then qz::notifyLoaded(), as the kit form loader does.
function(qz_compile_kit_form ui_file out_dir out_header_var)
  get_filename_component(name "${ui_file}" NAME_WE)
  get_filename_component(ui_path "${ui_file}" ABSOLUTE)
  file(GLOB kit_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/controls/*.h)
  set(header ${out_dir}/${name}_ui.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DIN=${ui_path} -DOUT=${out_dir}/${name}_for_uic.ui
            -P ${CMAKE_SOURCE_DIR}/cmake/qz_uic_kit_properties.cmake
    COMMAND Qt6::uic ${out_dir}/${name}_for_uic.ui -o ${header}
    COMMAND ${CMAKE_COMMAND} -DIN=${header} -DOUT=${header}
            -DKIT_DIR=${CMAKE_SOURCE_DIR}/controls -P ${CMAKE_SOURCE_DIR}/cmake/qz_uic_kit_setters.cmake
    DEPENDS ${ui_path} ${CMAKE_SOURCE_DIR}/cmake/qz_uic_kit_properties.cmake
            ${CMAKE_SOURCE_DIR}/cmake/qz_uic_kit_setters.cmake ${kit_headers}
    COMMENT "Compiling the stored form ${name}.ui"
    VERBATIM)
  set(${out_header_var} ${header} PARENT_SCOPE)
endfunction()

# --help and the manual pages of a program come from one source beside it,
# <folder>/<program>_help.md ("-" written "_"): the host tool qz_help_tool
# (cli/help_text_tool.cpp) writes the help texts as the header
# generated/<folder>/<stem>_help.h (German and English, qz::help::kGerman and
# kEnglish) and the manual pages generated/man/de/<program>.1 and
# generated/man/en/<program>.1, which are installed compressed (gzip -9n, as
# Debian keeps them: no name or time stamp inside), German to man/de/man1 and
# English to man/man1.
function(qz_program_help program)
  string(REPLACE "-" "_" stem ${program})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${generated}/${folder}/${stem}_help.h)
  set(man_de ${generated}/man/de/${program}.1)
  set(man_en ${generated}/man/en/${program}.1)
  add_custom_command(
    OUTPUT ${header} ${man_de} ${man_en} ${man_de}.gz ${man_en}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/${folder} ${generated}/man/de ${generated}/man/en
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:qz_help_tool> ${CMAKE_CURRENT_SOURCE_DIR}/${stem}_help.md ${program} ${PROJECT_VERSION}
            ${header} ${man_de} ${man_en}
    COMMAND gzip -9nkf ${man_de} ${man_en}
    DEPENDS qz_help_tool ${CMAKE_CURRENT_SOURCE_DIR}/${stem}_help.md
    COMMENT "Generating the help and manual pages of ${program} from ${folder}/${stem}_help.md"
    VERBATIM)
  target_sources(${program} PRIVATE ${header})
  target_include_directories(${program} PRIVATE ${generated})
  install(FILES ${man_de}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1 COMPONENT programs)
  install(FILES ${man_en}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endfunction()
