# SPDX-License-Identifier: MIT
# Debian's hardening flags for every target: the ones dpkg-buildflags gives a
# package with DEB_BUILD_MAINT_OPTIONS=hardening=+all (fortified functions,
# stack protector, format checks, RELRO and immediate binding; PIE comes from
# CMAKE_POSITION_INDEPENDENT_CODE and Debian's compiler).  Optimisation and
# debug information stay with the build type, so -g, -O and the prefix map
# of dpkg-buildflags are left out.  The tests run on the same binaries that
# scripts/package.sh packs.  Without dpkg-buildflags (not Debian) nothing changes.
option(QZ_HARDENING "Compile and link with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT QZ_HARDENING OR QZ_SANITIZE)
  return()
endif()
find_program(QZ_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QZ_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  return()
endif()

function(qz_dpkg_buildflags kind out_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${QZ_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    set(flags "")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-g[0-9]*$|^-O[0-9sgz]?$|^-f(file|debug|macro)-prefix-map=")
  set(${out_var} "${flags}" PARENT_SCOPE)
endfunction()

qz_dpkg_buildflags(CPPFLAGS qz_cppflags)
qz_dpkg_buildflags(CXXFLAGS qz_cxxflags)
qz_dpkg_buildflags(LDFLAGS qz_ldflags)
# _FORTIFY_SOURCE needs an optimised build; a Debug build would only warn about it.
foreach(flag IN LISTS qz_cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
  else()
    add_compile_options("${flag}")
  endif()
endforeach()
add_compile_options(${qz_cxxflags})
add_link_options(${qz_ldflags})
message(STATUS "Hardening flags (dpkg-buildflags): ${qz_cppflags} ${qz_cxxflags} ${qz_ldflags}")
