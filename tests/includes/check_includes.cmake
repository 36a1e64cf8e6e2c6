# Fails when an include points up: the layer never includes the program, no
# program folder but app/ includes app/, and common/ includes only itself and
# the layer. Run as cmake -DROOT=<source dir> -P check_includes.cmake.
set(program_folders app schedule exercises settings activity ui common resources)
list(JOIN program_folders "|" program_alternatives)

# folders, then the include paths their files must not name
set(rules
  "platform" "(${program_alternatives})/"
  "schedule,exercises,settings,activity,ui" "app/"
  "common" "(app|schedule|exercises|settings|activity|ui|resources)/")

set(faults "")
list(LENGTH rules n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET rules ${i} folders)
  list(GET rules ${j} forbidden)
  string(REPLACE "," ";" folders "${folders}")
  foreach(folder ${folders})
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source ${sources})
      file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${forbidden}")
      foreach(line ${lines})
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        string(APPEND faults "${name}: ${line}\n")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point up:\n${faults}")
endif()
