# Runs cmake/CheckLayers.cmake on a small source tree of its own and checks
# that it refuses exactly the includes against the layers.
#
# Run as: cmake -DROOT=<source folder> -DWORK=<scratch folder> -P include_layers_test.cmake
file(REMOVE_RECURSE ${WORK})

# file -> what it includes (quoted includes, ';' between several)
set(cases
  # allowed
  "shell/model.h|model3d/data3d.h,platform/settings.h"
  "model3d/mesh_grid.cpp|shell/model.h,model3d/data3d.h"
  "calc3d/calc3d.cpp|calc1d/boundary_course.h,shell/model.h,model3d/mesh_grid.h"
  "graphs/graph_model.cpp|calc1d/calc1d.h"
  "app/road.cpp|calc3d/calc3d.h,report/report_writer.h,graphs/graph_model.h,shell/model.h"
  "input/ui/form.cpp|input/ui/form.h,platform/ui/window_links.h,app/road.h,graphs/graph_model.h"
  "platform/ui/window_links.cpp|shell/text_table.h"
  "app/ui/main_window.cpp|input/ui/form.h,graphs/ui/graph_window.h,app/road.h"
  "views3d/ui/view.cpp|local_helper.h"
  # refused
  "model3d/data3d.h|shell/model.h"
  "shell/project3d.cpp|model3d/mesh_grid.h"
  "platform/settings.cpp|shell/text_table.h"
  "calc1d/calc1d.cpp|calc3d/calc3d.h"
  "shell/model.cpp|calc1d/calc1d.h"
  "report/report_writer.cpp|graphs/graph_model.h"
  "calc1d/eurocode.cpp|app/road.h"
  "graphs/graph_files.cpp|graphs/ui/graph_window.h"
  "input/ui/boundary_form.cpp|graphs/ui/graph_window.h"
  "report/ui/printer.cpp|app/ui/main_window.h"
  "platform/ui/mdi_child.cpp|input/ui/form.h"
  "newfolder/thing.cpp|shell/model.h"
  "shell/project1d.cpp|app/road.h"
  "shell/text_table.cpp|app/ui/main_window.h")
set(refused
  "src/model3d/data3d.h:1: #include \"shell/model.h\""
  "src/shell/project3d.cpp:1: #include \"model3d/mesh_grid.h\""
  "src/platform/settings.cpp:1: #include \"shell/text_table.h\""
  "src/calc1d/calc1d.cpp:1: #include \"calc3d/calc3d.h\""
  "src/shell/model.cpp:1: #include \"calc1d/calc1d.h\""
  "src/report/report_writer.cpp:1: #include \"graphs/graph_model.h\""
  "src/calc1d/eurocode.cpp:1: #include \"app/road.h\""
  "src/graphs/graph_files.cpp:1: #include \"graphs/ui/graph_window.h\": plain code includes a window"
  "src/input/ui/boundary_form.cpp:1: #include \"graphs/ui/graph_window.h\": a window of input/ui includes a window of graphs/ui"
  "src/report/ui/printer.cpp:1: #include \"app/ui/main_window.h\""
  "src/platform/ui/mdi_child.cpp:1: #include \"input/ui/form.h\""
  "src/newfolder/thing.cpp: its folder has no place in the layers"
  "src/shell/project1d.cpp:1: #include \"app/road.h\": shell (layer 1) includes app (layer 4), a higher layer"
  "src/shell/text_table.cpp:1: #include \"app/ui/main_window.h\": plain code includes a window")

foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 file)
  list(SUBLIST parts 1 -1 includes)
  set(text "")
  foreach(inc ${includes})
    string(APPEND text "#include \"${inc}\"\n")
    if(inc MATCHES "/")
      if(NOT EXISTS ${WORK}/src/${inc})
        file(WRITE ${WORK}/src/${inc} "#pragma once\n")
      endif()
    else()
      get_filename_component(dir ${WORK}/src/${file} DIRECTORY)
      file(WRITE ${dir}/${inc} "#pragma once\n")
    endif()
  endforeach()
  string(APPEND text "#include <vector>\n")
  file(WRITE ${WORK}/src/${file} "${text}")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${ROOT}/cmake/CheckLayers.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The message is wrapped by CMake; compare with the line breaks taken out.
string(REGEX REPLACE "\n +" " " err "${err}")
set(failures "")
if(rc EQUAL 0)
  list(APPEND failures "the check passed a tree with includes against the layers")
endif()
foreach(r ${refused})
  string(FIND "${err}" "${r}" at)
  if(at EQUAL -1)
    list(APPEND failures "not refused: ${r}")
  endif()
endforeach()
string(REGEX MATCH "([0-9]+) include\\(s\\) against" count "${err}")
list(LENGTH refused expected)
if(NOT CMAKE_MATCH_1 EQUAL expected)
  list(APPEND failures "refused ${CMAKE_MATCH_1} includes, expected ${expected}:\n${err}")
endif()

# A tree that keeps to the layers passes.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/shell/model.h "#include \"model3d/data3d.h\"\n")
file(WRITE ${WORK}/src/model3d/data3d.h "#include <array>\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${ROOT}/cmake/CheckLayers.cmake
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err2)
if(NOT rc EQUAL 0)
  list(APPEND failures "a tree that keeps to the layers was refused:\n${err2}")
endif()
file(REMOVE_RECURSE ${WORK})

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
