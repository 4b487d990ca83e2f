# A precompiled header is included ahead of every file of its target, so a
# file that uses a class of it without including it still compiles, and
# fails in a build of one's own, which precompiles nothing. This checks
# every file of ours compiled with one (COMMANDS: the build's
# compile_commands.json; BUILD: the build folder, whose generated files are
# left out; SOURCE: the source folder, whose headers are ours) and every
# header of ours such a file reaches:
# - a file: the headers it reaches through its own includes (the compiler's
#   -M, without the precompiled header) are listed; where they hold every
#   header the precompiled one holds, it adds nothing the file lacks, else
#   the file is compiled once more without it (syntax only);
# - a header (found by following the quoted includes as the compiler finds
#   them), in the same way as the only include of a file of its own, with
#   the flags of the first file that reaches it: a header that leans on
#   what an earlier include of the file brought in (the hole a later
#   include that reaches the precompiled header leaves in the check of the
#   file) compiles only after that include, which the precompiled header
#   stands in for. A header that a file without a precompiled header
#   includes first already compiles alone in the build, and one that
#   includes every header of the precompiled one itself lacks none of it:
#   neither is looked at.
# A missing include fails here, with the compiler's own message. The
# compilers run in parallel, as many at a time as the machine has cores.
cmake_minimum_required(VERSION 3.25)
if(NOT COMMANDS OR NOT BUILD OR NOT SOURCE)
  message(FATAL_ERROR "give COMMANDS (compile_commands.json), BUILD (the build folder) and SOURCE (the source folder)")
endif()
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
if(jobs LESS 1)
  set(jobs 1)
endif()
set(work "${BUILD}/pch_include_check")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# Runs the commands named by `ids` (each in the variable cmd_<id>, in the
# folder dir_<id>), `jobs` at a time; status_<id> receives each one's exit
# status. A pipeline of execute_process starts its commands together (none
# of these writes to its output or reads its input), in one folder: a batch
# ends where the folder changes.
function(run_all ids)
  list(LENGTH ids total)
  set(done 0)
  while(done LESS total)
    list(GET ids ${done} first)
    set(batch "")
    set(args "")
    while(done LESS total)
      list(GET ids ${done} id)
      list(LENGTH batch size)
      if(size EQUAL jobs OR NOT dir_${id} STREQUAL dir_${first})
        break()
      endif()
      list(APPEND batch ${id})
      list(APPEND args COMMAND ${cmd_${id}})
      math(EXPR done "${done} + 1")
    endwhile()
    execute_process(${args} WORKING_DIRECTORY "${dir_${first}}" RESULTS_VARIABLE results OUTPUT_QUIET ERROR_QUIET)
    foreach(b ${batch})
      list(POP_FRONT results status)
      set(status_${b} "${status}" PARENT_SCOPE)
    endforeach()
  endwhile()
endfunction()

# Whether the dependency list of the file `deps` names every header of
# `headers`.
function(reaches_all deps headers result)
  file(READ "${deps}" text)
  string(REPLACE "\\\n" " " text "${text}")
  string(APPEND text " ")
  foreach(header ${headers})
    string(FIND "${text}" "/${header} " at)
    if(at EQUAL -1)
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} TRUE PARENT_SCOPE)
endfunction()

# Lists `ids` (their dependency lists made by cmd_<id>) and appends to the
# list `out` each one whose listing failed or does not reach every header of
# its precompiled one: those are compiled again without it.
function(append_unreached ids out)
  set(found ${${out}})
  run_all("${ids}")
  foreach(i ${ids})
    if(NOT status_${i} EQUAL 0)
      list(APPEND found ${i})
      continue()
    endif()
    reaches_all("${work}/${i}.d" "${headers_${key_${i}}}" reached)
    if(NOT reached)
      list(APPEND found ${i})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The folders a command searches for a quoted include after the folder of
# the including file, in its order.
function(include_dirs command directory result)
  set(dirs "")
  set(next FALSE)
  foreach(arg ${command})
    if(next)
      set(dir "${arg}")
      set(next FALSE)
    elseif(arg STREQUAL "-I" OR arg STREQUAL "-iquote")
      set(next TRUE)
      continue()
    elseif(arg MATCHES "^-(I|iquote)(.+)$")
      set(dir "${CMAKE_MATCH_2}")
    else()
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${directory}" NORMALIZE)
    list(APPEND dirs "${dir}")
  endforeach()
  set(${result} "${dirs}" PARENT_SCOPE)
endfunction()

# The headers of ours a file names in its quoted includes, found as the
# compiler finds them (its own folder, then `dirs`); `first` receives the
# header named by the file's first include, if that is one of ours.
function(own_includes file dirs result first)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(here "${file}" DIRECTORY)
  set(found "")
  set(lead "")
  set(index 0)
  foreach(line ${lines})
    math(EXPR index "${index} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    foreach(dir "${here}" ${dirs})
      if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
        set(path "${dir}/${name}")
        cmake_path(NORMAL_PATH path)
        string(FIND "${path}" "${SOURCE}/" ours)
        string(FIND "${path}" "${BUILD}/" generated)
        if(ours EQUAL 0 AND NOT generated EQUAL 0)
          list(APPEND found "${path}")
          if(index EQUAL 1)
            set(lead "${path}")
          endif()
        endif()
        break()
      endif()
    endforeach()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
  set(${first} "${lead}" PARENT_SCOPE)
endfunction()

# Whether the file includes every header of the precompiled one itself
# (`names`, as written in the precompiled header).
function(includes_all file names result)
  file(STRINGS "${file}" own REGEX "^#include <")
  foreach(name ${names})
    string(FIND "${own}" "#include <${name}>" at)
    if(at EQUAL -1)
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} TRUE PARENT_SCOPE)
endfunction()

file(READ "${COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(files "")
set(plain_files "")
foreach(i RANGE ${last})
  string(JSON command GET "${json}" ${i} command)
  string(JSON directory GET "${json}" ${i} directory)
  string(JSON source GET "${json}" ${i} file)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${directory}" NORMALIZE)
  # What the build generates (the meta objects, the resources) is no file
  # of ours.
  string(FIND "${source}" "${BUILD}/" generated)
  if(generated EQUAL 0)
    continue()
  endif()
  if(NOT command MATCHES "-include ([^ ]*cmake_pch\\.hxx)")
    # A file without a precompiled header: the header it includes first
    # already compiles with nothing before it in the build.
    separate_arguments(plain UNIX_COMMAND "${command}")
    include_dirs("${plain}" "${directory}" dirs)
    own_includes("${source}" "${dirs}" named lead)
    if(lead)
      string(MAKE_C_IDENTIFIER "${lead}" h)
      set(alone_${h} TRUE)
    endif()
    continue()
  endif()
  set(pch "${CMAKE_MATCH_1}")
  string(MAKE_C_IDENTIFIER "${pch}" key)
  if(NOT DEFINED headers_${key})
    file(STRINGS "${pch}" lines REGEX "^#include <")
    set(headers_${key} "")
    set(names_${key} "")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include <([^>]+)>.*" "\\1" header "${line}")
      list(APPEND names_${key} "${header}")
      # A Qt class header (<QWidget>) only forwards to the header of its
      # class (qwidget.h), which the headers of other classes include.
      if(header MATCHES "^Q[A-Za-z0-9]+$")
        string(TOLOWER "${header}.h" header)
      endif()
      list(APPEND headers_${key} "${header}")
    endforeach()
  endif()
  string(REPLACE "-Winvalid-pch" "" plain "${command}")
  string(REPLACE "-include ${pch}" "" plain "${plain}")
  string(REGEX REPLACE " -o [^ ]+" "" plain "${plain}")
  separate_arguments(plain UNIX_COMMAND "${plain}")
  list(APPEND files ${i})
  set(plain_${i} "${plain}")
  set(source_${i} "${source}")
  set(key_${i} "${key}")
  set(dir_${i} "${directory}")
  set(cmd_${i} ${plain} -M -MF "${work}/${i}.d")
  include_dirs("${plain}" "${directory}" dirs_${i})
endforeach()
if(files STREQUAL "")
  message(FATAL_ERROR "no file of ${COMMANDS} is compiled with a precompiled header")
endif()

# The headers of ours each file reaches, each with the first file that
# reaches it (whose flags it is compiled with).
set(headers "")
foreach(i ${files})
  string(MD5 dirs_key "${dirs_${i}}")
  set(queue "${source_${i}}")
  set(seen "")
  while(queue)
    list(POP_FRONT queue file)
    string(MAKE_C_IDENTIFIER "${file}" f)
    if(NOT DEFINED named_${dirs_key}_${f})
      own_includes("${file}" "${dirs_${i}}" named_${dirs_key}_${f} lead)
    endif()
    foreach(path ${named_${dirs_key}_${f}})
      string(MAKE_C_IDENTIFIER "${path}" h)
      list(FIND seen "${h}" known)
      if(NOT known EQUAL -1)
        continue()
      endif()
      list(APPEND seen "${h}")
      list(APPEND queue "${path}")
      if(DEFINED header_${h})
        continue()
      endif()
      set(header_${h} "${path}")
      # Compiled alone already, or including all the precompiled header
      # holds: nothing it lacks can be hidden.
      if(alone_${h})
        continue()
      endif()
      includes_all("${path}" "${names_${key_${i}}}" all_own)
      if(all_own)
        continue()
      endif()
      list(APPEND headers ${h})
      # The header as the only include of a file of its own, compiled with
      # the flags of the file that reached it.
      set(stub "${work}/${h}.cpp")
      file(WRITE "${stub}" "#include \"${path}\"\n")
      set(plain "${plain_${i}}")
      list(FIND plain "${source_${i}}" at)
      list(REMOVE_AT plain ${at})
      list(INSERT plain ${at} "${stub}")
      set(plain_${h} "${plain}")
      set(source_${h} "${path}")
      set(key_${h} "${key_${i}}")
      set(dir_${h} "${dir_${i}}")
      set(cmd_${h} ${plain} -M -MF "${work}/${h}.d")
    endforeach()
  endwhile()
endforeach()

# What each file reaches through its own includes, unless it includes
# every header of the precompiled one itself.
set(failures "")
set(again "")
set(listed "")
foreach(i ${files})
  includes_all("${source_${i}}" "${names_${key_${i}}}" all_own)
  if(NOT all_own)
    list(APPEND listed ${i})
  endif()
endforeach()
append_unreached("${listed}" again)

# What each header reaches on its own.
append_unreached("${headers}" again)

# The files and headers whose own includes do not reach the whole
# precompiled header, compiled without it.
foreach(id ${again})
  set(cmd_${id} ${plain_${id}} -fsyntax-only)
endforeach()
run_all("${again}")
foreach(id ${again})
  if(NOT status_${id} EQUAL 0)
    # Once more alone, for the compiler's message.
    execute_process(COMMAND ${cmd_${id}} WORKING_DIRECTORY "${dir_${id}}" ERROR_VARIABLE error OUTPUT_QUIET)
    if(DEFINED header_${id})
      string(APPEND failures "${source_${id}} does not compile as the first include of a file without the precompiled header:\n${error}\n")
    else()
      string(APPEND failures "${source_${id}} does not compile without its precompiled header:\n${error}\n")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${work}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH files nfiles)
list(LENGTH headers nheaders)
list(LENGTH again ncompiled)
message(STATUS "${nfiles} files with a precompiled header; ${nheaders} headers of ours they reach looked at "
               "alone; ${ncompiled} compiled again without it")
