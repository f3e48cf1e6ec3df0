# Installing KALORIX II like a desktop application, and the Debian package.
#
#   cmake --install build --prefix P      P/bin/VEZ, P/bin/vezcalc, P/lib/<arch>/kalorix2/
#                                         (vezcalc's report module), P/share/kalorix2/ (read-only files),
#                                         desktop entry, icons, AppStream metainfo, man page
#   cd build && cpack -G DEB              kalorix2-cli_<version>_<arch>.deb (vezcalc, its report
#                                         module, man page and completion), kalorix2_… (the window, on the cli
#                                         package) and, when it has files, python3-kalorix2_…
#
# Every install rule names its package's component: cli, app or python (the Python module's
# own rules add `COMPONENT python`).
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

# vezcalc's report module lies in a library folder of the program's own, which vezcalc finds from
# its own folder too: under the architecture's library folder where the system has one (Debian's
# place for a program's private libraries; the loader's own folders, and the ldconfig calls CPack
# adds for them, are for libraries others link).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VEZ_MODULE_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/kalorix2")
else()
  set(VEZ_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/kalorix2")
endif()
file(RELATIVE_PATH vez_module_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${VEZ_MODULE_DIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/cli/reportmodule.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS "VEZ_REPORT_FROM_BIN=\"${vez_module_from_bin}\"")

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

install(TARGETS vezcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
install(TARGETS vezcalc_report LIBRARY DESTINATION ${VEZ_MODULE_DIR} COMPONENT cli)
install(TARGETS VEZ RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
# Every object file leaves the compiler's version in a .comment section; stripping keeps it, and
# an installed program has no use for it.
if(CMAKE_OBJCOPY)
  get_target_property(vez_module_name vezcalc_report OUTPUT_NAME)
  set(vez_module_file ${VEZ_MODULE_DIR}/${vez_module_name}${CMAKE_SHARED_MODULE_SUFFIX})
  foreach(file_component ${CMAKE_INSTALL_BINDIR}/vezcalc:cli ${vez_module_file}:cli ${CMAKE_INSTALL_BINDIR}/VEZ:app)
    string(REPLACE ":" ";" file_component ${file_component})
    list(GET file_component 0 file)
    list(GET file_component 1 component)
    install(CODE "
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\"
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"objcopy --remove-section=.comment ${file} failed\")
      endif()" COMPONENT ${component})
  endforeach()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/VEZ.hlp DESTINATION ${VEZ_SHIPPED_DIR} COMPONENT app)
install(FILES ${vez_pkg}/${VEZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT app)
install(FILES ${vez_pkg}/${VEZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT app)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kalorix2.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VEZ_APP_ID}.svg COMPONENT app)
foreach(size 48 256)
  install(FILES ${vez_pkg}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VEZ_APP_ID}.png
          COMPONENT app)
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
install(FILES ${vez_pkg}/vezcalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
install(FILES ${vez_pkg}/VEZ.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT app)
# Each package carries its own copyright and changelog, as Debian wants.
function(vez_package_docs component package)
  install(FILES ${vez_pkg}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
vez_package_docs(cli kalorix2-cli)
vez_package_docs(app kalorix2)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/vezcalc.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vezcalc COMPONENT cli)

# Reading lists get a file type of their own, so that a double-click opens them here.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kalorix2-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kalorix2.xml COMPONENT app)
# The examples, copied into the default data folder on an installed copy's first start.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${VEZ_SHIPPED_DIR}/examples COMPONENT app)

# The Debian packages: cpack -G DEB in the build folder. A server computes with the cli package
# alone: vezcalc needs Qt Core, and its report module Qt Gui and qpdf (the report is drawn), not
# Widgets, Network or Svg.
set(CPACK_PACKAGE_NAME kalorix2)
set(CPACK_PACKAGE_VENDOR "Kalorix Labs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kalorix Labs <kalorix2@kalorix.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${VEZ_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME kalorix2-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION science)
# The faces a report asks for, drawn without a display.
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_CLI_DESCRIPTION "Mean Kinetic Temperature of temperature-logger files, for scripts
vezcalc computes the Mean Kinetic Temperature (VEZ) of temperature-logger data
as the KALORIX II window does, from CSV logger exports, workbooks and
classical reading lists: result tables, records for other programs (csv,
json, one JSON record a line), summaries of whole folders, time analysis and
reports of record. It needs no display.")

set(CPACK_DEBIAN_APP_PACKAGE_NAME kalorix2)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION science)
# The metric-compatible faces of the fonts the window asks for.
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_DEBIAN_APP_DESCRIPTION "Mean Kinetic Temperature calculator for temperature-logger files
KALORIX II computes the Mean Kinetic Temperature (VEZ) of temperature-logger
data for pharmaceutical storage and shelf-life studies, from CSV logger exports
(one column per probe) and classical reading lists, with result tables and
temperature-profile graphs.
.
This package holds the window; the command vezcalc is in kalorix2-cli.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-kalorix2)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
# The fleet runs on Dask's scheduler.
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-distributed")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Mean Kinetic Temperature of temperature-logger files, from Python
The Python module kalorix computes the Mean Kinetic Temperature (VEZ) of
temperature-logger files on the engine of KALORIX II, with the same records
as vezcalc.")

include(CPackComponent)
cpack_add_component(cli DISPLAY_NAME "vezcalc")
cpack_add_component(app DISPLAY_NAME "KALORIX II" DEPENDS cli)
cpack_add_component(python DISPLAY_NAME "Python module")

# CPack is set up once every install rule is known (the Python module's come from its own
# folder): the python package is made only when some rule puts files in it.
macro(vez_package)
  get_cmake_property(vez_components COMPONENTS)
  set(CPACK_COMPONENTS_ALL cli app)
  if("python" IN_LIST vez_components)
    vez_package_docs(python python3-kalorix2)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${VEZ_PYTHON_DEPENDS}")
    list(APPEND CPACK_COMPONENTS_ALL python)
  endif()
  include(CPack)
endmacro()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vez_package)

# The install tree in a temporary prefix, with the validators (tests/install).
if(VEZ_BUILD_TESTS)
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install PROPERTIES TIMEOUT 180)
  add_test(NAME package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
