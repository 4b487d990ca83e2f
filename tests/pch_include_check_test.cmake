# Runs cmake/CheckPchIncludes.cmake on small files of its own, compiled
# with a precompiled header that holds <vector>, and checks that it refuses
# exactly the files and headers that would not compile in a build without
# it.
#
# Run as: cmake -DROOT=<source folder> -DWORK=<scratch folder> -DCXX=<compiler> -P pch_include_check_test.cmake
file(REMOVE_RECURSE ${WORK})
set(failures "")

# name, the header widget.h, the file user.cpp, the file the check must
# refuse (empty: it must pass).
function(check_case name header source refused)
  set(tree ${WORK}/${name})
  file(WRITE ${tree}/src/widget.h "${header}")
  file(WRITE ${tree}/src/user.cpp "${source}")
  file(WRITE ${tree}/build/cmake_pch.hxx "#include <vector>\n")
  set(command "${CXX} -std=c++20 -Winvalid-pch -include ${tree}/build/cmake_pch.hxx -o user.o -c ${tree}/src/user.cpp")
  file(WRITE ${tree}/build/compile_commands.json
       "[{\"directory\": \"${tree}/build\", \"command\": \"${command}\", \"file\": \"${tree}/src/user.cpp\"}]\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${tree}/build/compile_commands.json -DBUILD=${tree}/build
                          -DSOURCE=${tree}/src -P ${ROOT}/cmake/CheckPchIncludes.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(refused STREQUAL "")
    if(NOT rc EQUAL 0)
      set(failures "${failures}${name}: refused, should pass:\n${err}\n" PARENT_SCOPE)
    endif()
  else()
    # The message is wrapped by CMake; compare with the line breaks taken out.
    string(REGEX REPLACE "\n +" " " flat "${err}")
    string(FIND "${flat}" "${tree}/src/${refused} does not compile" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}${name}: ${refused} not refused:\n${out}${err}\n" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# A header that leans on an include before it in the file: the later
# include reaches <vector>, but too late for the header.
check_case(HeaderLeaningOnALaterInclude
  [[#pragma once
struct Widget { std::vector<int> parts; };
]]
  [[#include "widget.h"
#include <vector>
int Count(const Widget& w) { return static_cast<int>(w.parts.size()); }
]]
  widget.h)
# The same header including what it uses.
check_case(HeaderIncludingWhatItUses
  [[#pragma once
#include <vector>
struct Widget { std::vector<int> parts; };
]]
  [[#include "widget.h"
#include <vector>
int Count(const Widget& w) { return static_cast<int>(w.parts.size()); }
]]
  "")
# A file that uses what none of its includes brings.
check_case(FileWithoutTheInclude
  [[#pragma once
struct Widget { int parts = 0; };
]]
  [[#include "widget.h"
int Count() { std::vector<int> parts; return static_cast<int>(parts.size()); }
]]
  user.cpp)
# A file whose own includes reach <vector> through a header of ours.
check_case(FileReachingItThroughAHeader
  [[#pragma once
#include <vector>
struct Widget { std::vector<int> parts; };
]]
  [[#include "widget.h"
int Count() { std::vector<int> parts; return static_cast<int>(parts.size()); }
]]
  "")

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
