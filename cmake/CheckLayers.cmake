# Fails when a file of a layer includes a header from a layer it does not depend on: every
# target sees the whole source root, so the include path alone would let a layer reach around
# its dependencies. The table below follows the libraries' links in CMakeLists.txt.
#   cmake -DSOURCE_ROOT=<src> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT not set")
endif()

set(uses_engine engine)
set(uses_fileio fileio engine)
set(uses_source source fileio engine)
set(uses_results results source fileio engine)
set(uses_graphs graphs engine)
set(uses_records records source fileio engine)
# The report draws its graphs on the Qt canvas (graphview/qtcanvas, a library without widgets).
set(uses_report report records road graphview graphs source fileio engine)
# The one road: the engine and the loading below it, never Qt Gui or widgets.
set(uses_road road source fileio engine)
set(uses_session session road graphs source fileio engine)
set(uses_graphview graphview graphs source fileio engine)
set(uses_app app session road graphview graphs results report records source fileio engine)
# vezcalc: its report entry points, a module of their own (CMakeLists.txt), draw with the report
# and the graphs; the program itself links neither, so its other files cannot call into them.
set(uses_cli cli road results report records graphs source fileio engine)

set(faults "")
file(GLOB layers RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${SOURCE_ROOT}/${layer})
    continue()
  endif()
  if(NOT DEFINED uses_${layer})
    list(APPEND faults "${layer}/: a folder with no place in the layer table")
    continue()
  endif()
  file(GLOB files ${SOURCE_ROOT}/${layer}/*.h ${SOURCE_ROOT}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*$" "\\1" used "${line}")
      if(NOT used IN_LIST uses_${layer})
        file(RELATIVE_PATH shown ${SOURCE_ROOT} ${file})
        string(STRIP "${line}" line)
        list(APPEND faults "${shown}: ${line} (${layer} does not use ${used})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Headers from outside a layer's dependencies:\n  ${text}")
endif()
