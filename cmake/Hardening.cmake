# The hardening flags Debian builds its packages with (fortify, stack protector, format checks,
# relro and now), taken from dpkg-buildflags where the machine has it. The build type keeps
# choosing optimisation and debug information.
option(VEZ_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(VEZ_DPKG_BUILDFLAGS dpkg-buildflags)

function(vez_buildflags name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VEZ_DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(flags "")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # The prefix maps name the folder dpkg-buildflags ran in, which is not the source folder here.
  list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map|^-fdebug-prefix-map")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(VEZ_HARDENING AND VEZ_DPKG_BUILDFLAGS)
  vez_buildflags(CPPFLAGS vez_cppflags)
  vez_buildflags(CXXFLAGS vez_cxxflags)
  vez_buildflags(LDFLAGS vez_ldflags)
  foreach(flag IN LISTS vez_cppflags vez_cxxflags)
    if(flag MATCHES "_FORTIFY_SOURCE")
      # Fortification needs the optimiser; an unoptimised build would warn in every file.
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    else()
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(${vez_ldflags})
  message(STATUS "Hardening flags: ${vez_cppflags} ${vez_cxxflags} ${vez_ldflags}")
endif()
