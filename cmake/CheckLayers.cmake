# Fails when an include in src/ runs against the layers of the program.
#
# Plain code (no Qt), from the ground up; a file may include files of its own
# place and of every place below it:
#   1.1 platform                       our stand-ins of platform services
#   1.2 model3d/data3d.h               the 3D record (includes nothing of ours)
#   1.3 shell                          the ground: problem model, text table,
#                                      number text, project and material files
#   1.4 model3d                        mesh and number lists (work on Model())
#                                      (model3d/mesh_grid.*, number_lists.*)
#   2.1 calc1d   2.2 calc3d            the calculations (3D uses the 1D
#                                      boundary courses)
#   3   input  report  graphs  views3d input logic, report writing, graph
#       model3d/input                  data, 3D view maths, and the rest of
#                                      model3d: the logic of the 3D model
#                                      input (checks, categories, category
#                                      generation); side by side, so none of
#                                      them includes another
#   4   app                            the application on top: the roads of
#                                      the commands and the services behind
# Windows (the ui/ folders) may include any plain file, and:
#   platform/ui   the shared window helpers: only themselves
#   <sub>/ui      the windows of one subsystem: themselves and platform/ui;
#                 another subsystem's window is reached through
#                 platform/ui/window_links.h, never by its header
#   app/ui        the main window, its dialogs and the program's entry: the
#                 only windows that know all others
# A plain file never includes a window. Tests, benchmarks and fuzz targets
# stand outside the layers.
#
# Run as: cmake -DROOT=<source folder> -P CheckLayers.cmake

set(plain_order "platform;model3d/record;shell;model3d")  # layer 1, in order
set(calc_order "calc1d;calc3d")                           # layer 2, in order
set(side_by_side "input;report;graphs;views3d;model3d/input")  # layer 3

# The place of a file given relative to src/: sets <out>_unit, <out>_ui
# (TRUE for a window), <out>_layer and <out>_step (the order within a layer,
# empty for places side by side).
function(place_of rel out)
  string(REGEX MATCH "^[^/]+" top "${rel}")
  set(ui FALSE)
  set(layer "")
  set(step "")
  if(rel MATCHES "^[^/]+/ui/")
    set(ui TRUE)
    set(unit "${top}/ui")
  elseif(rel MATCHES "^app/")
    set(unit "app")
    set(layer 4)
  elseif(rel STREQUAL "model3d/data3d.h")
    set(unit "model3d/record")
  elseif(rel MATCHES "^model3d/" AND NOT rel MATCHES "^model3d/(mesh_grid|number_lists)\\.")
    set(unit "model3d/input")
  else()
    set(unit "${top}")
  endif()
  if(NOT ui AND layer STREQUAL "")
    list(FIND plain_order "${unit}" i)
    list(FIND calc_order "${unit}" j)
    list(FIND side_by_side "${unit}" k)
    if(i GREATER -1)
      set(layer 1)
      set(step ${i})
    elseif(j GREATER -1)
      set(layer 2)
      set(step ${j})
    elseif(k GREATER -1)
      set(layer 3)
    else()
      set(layer 0)  # a folder the table does not know yet
    endif()
  endif()
  set(${out}_unit "${unit}" PARENT_SCOPE)
  set(${out}_ui ${ui} PARENT_SCOPE)
  set(${out}_layer "${layer}" PARENT_SCOPE)
  set(${out}_step "${step}" PARENT_SCOPE)
endfunction()

set(bad "")
file(GLOB_RECURSE files RELATIVE ${ROOT}/src ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
list(SORT files)
foreach(rel ${files})
  place_of("${rel}" f)
  if(NOT f_ui AND f_layer EQUAL 0)
    list(APPEND bad "src/${rel}: its folder has no place in the layers: give it one in cmake/CheckLayers.cmake")
    continue()
  endif()
  file(STRINGS ${ROOT}/src/${rel} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(hit ${hits})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${hit}")
    if(NOT inc MATCHES "/")
      get_filename_component(dir "${rel}" DIRECTORY)
      set(inc "${dir}/${inc}")
    endif()
    if(NOT EXISTS ${ROOT}/src/${inc})
      continue()  # not one of ours (a generated or a library header)
    endif()
    place_of("${inc}" t)
    if(t_unit STREQUAL f_unit)
      continue()
    endif()
    set(why "")
    if(NOT f_ui)
      if(t_ui)
        set(why "plain code includes a window")
      elseif(t_layer GREATER f_layer)
        set(why "${f_unit} (layer ${f_layer}) includes ${t_unit} (layer ${t_layer}), a higher layer")
      elseif(t_layer EQUAL f_layer)
        if(f_step STREQUAL "" OR t_step STREQUAL "")
          set(why "${f_unit} and ${t_unit} stand side by side in layer ${f_layer}: move what both need down a layer")
        elseif(t_step GREATER f_step)
          set(why "${f_unit} includes ${t_unit}, which stands above it within layer ${f_layer}")
        endif()
      endif()
    elseif(t_ui AND NOT t_unit STREQUAL "platform/ui" AND NOT f_unit STREQUAL "app/ui")
      if(f_unit STREQUAL "platform/ui")
        set(why "a shared window helper includes the windows of ${t_unit}")
      else()
        set(why "a window of ${f_unit} includes a window of ${t_unit}: reach it through Links() in platform/ui/window_links.h")
      endif()
    endif()
    if(why)
      # The line number, for the message only.
      file(READ ${ROOT}/src/${rel} text)
      string(FIND "${text}" "${hit}" pos)
      string(SUBSTRING "${text}" 0 ${pos} before)
      string(REGEX MATCHALL "\n" newlines "${before}")
      list(LENGTH newlines line)
      math(EXPR line "${line} + 1")
      list(APPEND bad "src/${rel}:${line}: #include \"${inc}\": ${why}")
    endif()
  endforeach()
endforeach()

if(bad)
  list(LENGTH bad n)
  string(REPLACE ";" "\n  " listing "${bad}")
  message(FATAL_ERROR
    "${n} include(s) against the layers:\n  ${listing}\n"
    "The layers, from the ground up: (1) platform, the 3D record model3d/data3d.h, "
    "the shell ground, model3d mesh and number lists; (2) calc1d, then calc3d; (3) input, report, graphs, model3d input logic, "
    "views3d side by side; (4) app. A window may include any plain file, "
    "platform/ui and the windows of its own subsystem; only app/ui includes the "
    "windows of others. To reach another subsystem's window add an entry to "
    "platform/ui/window_links.h (in the section of the subsystem that owns the "
    "window) and set it from that subsystem's registration function. The table "
    "is at the top of cmake/CheckLayers.cmake.")
endif()
message(STATUS "every include keeps to the layers")
