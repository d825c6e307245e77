# SPDX-License-Identifier: MIT
# The Maintainer field of the Debian packages, also the signature of their changelogs.
set(QZ_PACKAGE_MAINTAINER "HOAI-Tabellen Entwicklung <entwicklung@hoai-tabellen.invalid>" CACHE STRING
    "The Maintainer field of the Debian packages")

# What `cmake --install` puts where.  Three components:
#   programs            the six programs, hoai-fee's PDF module, the fee tables, menu entries, icon, manual pages
#   development         the framework's libraries, public headers and the CMake package QzFramework
#   qz_designer_plugin  the Qt Designer plugin (designer/CMakeLists.txt)
# An installed program finds its tables by a path relative to its own
# directory (app/CMakeLists.txt), so the whole tree can be moved to another prefix.

# Every folder that cmake --install creates gets its mode set explicitly
# (0755), so an installation under umask 000 leaves no folder that anyone can
# write to; installed files get their modes from install() itself.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS hoai-tabellen hoai-honorar qz-demo hoai-fee qz-db qz-crypt
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
# hoai-fee's PDF writer, which it loads for --pdf by a path relative to its own
# directory (cli/CMakeLists.txt).
install(TARGETS hoai_fee_pdf LIBRARY DESTINATION ${QZ_INSTALL_PRIVATE_LIB_DIR} COMPONENT programs)

# The fee tables the programs were built from, each edition with its SOURCES.md:
# the 2009 tables in fee-tables/, the current HOAI's in fee-tables/hoai2021/.
install(DIRECTORY ${QZ_FEE_TABLE_DIR}/ DESTINATION ${QZ_INSTALL_DATA_DIR}/fee-tables
        COMPONENT programs FILES_MATCHING PATTERN "*.csv" PATTERN "*.md" PATTERN "hoai2021" EXCLUDE)
install(DIRECTORY ${QZ_HOAI2021_TABLE_DIR}/ DESTINATION ${QZ_INSTALL_DATA_DIR}/fee-tables/hoai2021
        COMPONENT programs FILES_MATCHING PATTERN "*.csv" PATTERN "*.md")

# Menu entries and the icon in the hicolor theme.
install(FILES packaging/hoai-tabellen.desktop packaging/hoai-honorar.desktop packaging/qz-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
install(FILES packaging/hoai-tabellen.svg packaging/hoai-honorar.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT programs)

# The framework: one static library per folder, exported as QzFramework::<name>.
set(qz_framework_targets
    qz_util util
    qz_platform platform
    qz_platform_widgets platform_widgets
    qz_sys sys
    qz_sys_login sys_login
    qz_database database
    qz_controls controls
    qz_records records)
set(qz_exported "")
while(qz_framework_targets)
  list(POP_FRONT qz_framework_targets target name)
  if(NOT TARGET ${target})
    continue()
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/QzFramework>)
  else()
    # Headers are included by folder, as inside this project: "controls/cprg_QZ_Controls.h".
    target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/QzFramework>)
  endif()
  list(APPEND qz_exported ${target})
endwhile()
target_compile_features(qz_util INTERFACE cxx_std_20)

install(TARGETS ${qz_exported} EXPORT QzFrameworkTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# install(TARGETS) strips programs and shared modules (`cmake --install --strip`, CPack's
# CPACK_STRIP_FILES) but leaves static libraries as built.  Their debug information is
# most of their size, so a stripping install takes it out of them too (the symbols stay:
# a program still links them).
set(qz_archive_names "")
foreach(target IN LISTS qz_exported)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND qz_archive_names "${CMAKE_STATIC_LIBRARY_PREFIX}${target}${CMAKE_STATIC_LIBRARY_SUFFIX}")
  endif()
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(archive ${qz_archive_names})
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/\${archive}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment --enable-deterministic-archives \"\${path}\"
                      RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR \"strip --strip-debug \${path} failed\")
      endif()
    endforeach()
  endif()" COMPONENT development)
foreach(folder util platform Sys database controls records)
  install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/QzFramework/${folder}
          COMPONENT development FILES_MATCHING PATTERN "*.h" PATTERN "resources" EXCLUDE)
endforeach()

set(QZ_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QzFramework)
install(EXPORT QzFrameworkTargets NAMESPACE QzFramework:: DESTINATION ${QZ_CMAKE_PACKAGE_DIR}
        COMPONENT development)
include(CMakePackageConfigHelpers)
configure_package_config_file(packaging/QzFrameworkConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/QzFrameworkConfig.cmake INSTALL_DESTINATION ${QZ_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QzFrameworkConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QzFrameworkConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/QzFrameworkConfigVersion.cmake
        DESTINATION ${QZ_CMAKE_PACKAGE_DIR} COMPONENT development)

# Each package's documents, as Debian keeps them in share/doc/<package>/: the
# machine-readable copyright file (packaging/copyright/) and the changelog made
# from CHANGELOG.md (cmake/qz_debian_changelog.cmake), compressed without a name or
# time stamp inside.
set(qz_doc_outputs "")
foreach(package_component hoai-tabellen:programs libqzframework-dev:development)
  string(REPLACE ":" ";" pair "${package_component}")
  list(GET pair 0 package)
  list(GET pair 1 component)
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/${package}/changelog)
  add_custom_command(
    OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DOUT=${changelog} -DPACKAGE=${package}
            "-DMAINTAINER=${QZ_PACKAGE_MAINTAINER}" -P ${CMAKE_SOURCE_DIR}/cmake/qz_debian_changelog.cmake
    COMMAND gzip -9nkf ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/qz_debian_changelog.cmake
    COMMENT "Writing the Debian changelog of ${package} from CHANGELOG.md"
    VERBATIM)
  list(APPEND qz_doc_outputs ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES packaging/copyright/${package} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          RENAME copyright COMPONENT ${component})
endforeach()
add_custom_target(qz_package_docs ALL DEPENDS ${qz_doc_outputs})
