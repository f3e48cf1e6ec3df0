# Installing KALORIX II like a desktop application, and the Debian package.
#
#   cmake --install build --prefix P      P/bin/VEZ, P/bin/vezcalc, P/share/kalorix2/ (read-only
#                                         files), desktop entry, icons, AppStream metainfo, man page
#   cd build && cpack -G DEB              kalorix2_<version>_<arch>.deb
include(GNUInstallDirs)

set(VEZ_APP_ID "example.kalorix.KalorixII")        # reverse DNS of the maker's domain
set(VEZ_HOMEPAGE "https://www.kalorix.example/kalorix2/")
# Qt names the window class after the application name (first letter upper case).
set(VEZ_WM_CLASS "KALORIX II")
set(VEZ_SHIPPED_DIR "${CMAKE_INSTALL_DATADIR}/kalorix2")

# The installed executables find the shipped files from their own folder.
file(RELATIVE_PATH vez_shipped_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${VEZ_SHIPPED_DIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/source/shippedfiles.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS "VEZ_SHIPPED_FROM_BIN=\"${vez_shipped_from_bin}\"")

set(vez_pkg ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/example.kalorix.KalorixII.desktop.in
               ${vez_pkg}/${VEZ_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/example.kalorix.KalorixII.metainfo.xml.in
               ${vez_pkg}/${VEZ_APP_ID}.metainfo.xml @ONLY)

# The icon's fixed sizes are rendered from the SVG at build time.
find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(vez_rendericon ${CMAKE_SOURCE_DIR}/packaging/rendericon.cpp)
target_link_libraries(vez_rendericon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(vez_rendericon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${vez_pkg})
set(vez_icon_pngs)
foreach(size 48 256)
  set(png ${vez_pkg}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND vez_rendericon ${CMAKE_SOURCE_DIR}/packaging/kalorix2.svg ${size} ${png}
    DEPENDS vez_rendericon ${CMAKE_SOURCE_DIR}/packaging/kalorix2.svg
    COMMENT "Rendering the ${size} px icon")
  list(APPEND vez_icon_pngs ${png})
endforeach()
add_custom_target(vez_icons ALL DEPENDS ${vez_icon_pngs})

install(TARGETS VEZ vezcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Every object file leaves the compiler's version in a .comment section; stripping keeps it, and
# an installed program has no use for it.
if(CMAKE_OBJCOPY)
  install(CODE "
    foreach(exe VEZ vezcalc)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${exe}\"
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"objcopy --remove-section=.comment \${exe} failed\")
      endif()
    endforeach()")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/VEZ.hlp DESTINATION ${VEZ_SHIPPED_DIR})
install(FILES ${vez_pkg}/${VEZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vez_pkg}/${VEZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kalorix2.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VEZ_APP_ID}.svg)
foreach(size 48 256)
  install(FILES ${vez_pkg}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VEZ_APP_ID}.png)
endforeach()

# Man pages and the changelog are installed gzipped, as Debian wants them; -n keeps the name and
# time out of the archive so that two builds give the same bytes.
find_program(VEZ_GZIP gzip REQUIRED)
function(vez_gzip source)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${vez_pkg}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${vez_pkg}/${name}
    COMMAND ${VEZ_GZIP} -9nf ${vez_pkg}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  set_property(GLOBAL APPEND PROPERTY VEZ_GZIPPED ${vez_pkg}/${name}.gz)
endfunction()
vez_gzip(${CMAKE_SOURCE_DIR}/packaging/vezcalc.1)
vez_gzip(${CMAKE_SOURCE_DIR}/packaging/VEZ.1)
vez_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog)
get_property(vez_gzipped GLOBAL PROPERTY VEZ_GZIPPED)
add_custom_target(vez_gzipped ALL DEPENDS ${vez_gzipped})
install(FILES ${vez_pkg}/vezcalc.1.gz ${vez_pkg}/VEZ.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${vez_pkg}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalorix2)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/vezcalc.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vezcalc)

# Reading lists get a file type of their own, so that a double-click opens them here.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kalorix2-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kalorix2.xml)
# The examples, copied into the default data folder on an installed copy's first start.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${VEZ_SHIPPED_DIR}/examples)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kalorix2)
set(CPACK_PACKAGE_VENDOR "Kalorix Labs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kalorix Labs <kalorix2@kalorix.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${VEZ_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mean Kinetic Temperature calculator for temperature-logger files")
# The package's long description; CPack puts the summary line before it.
set(CPACK_PACKAGE_DESCRIPTION "KALORIX II computes the Mean Kinetic Temperature (VEZ) of temperature-logger
data for pharmaceutical storage and shelf-life studies, from CSV logger exports
(one column per probe) and classical reading lists, with result tables and
temperature-profile graphs.
.
The command vezcalc runs the same computation for scripts and summarises whole
folders of logger files in one comma-separated table.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The metric-compatible faces of the fonts the window asks for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# The install tree in a temporary prefix, with the validators (tests/install).
if(VEZ_BUILD_TESTS)
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install PROPERTIES TIMEOUT 180)
  add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
