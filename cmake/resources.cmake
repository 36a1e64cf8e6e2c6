# Compiling resource scripts with tools/rc at build time.
#
# kv_add_resources(<target> <script> <output> [EMBED <file.cpp>] [INCLUDES dir...] [DEPENDS file-or-target...])
#   A custom target <target> that compiles <script> into the container <output>.
#   INCLUDES are searched for #include files and pictures after the script's own
#   folder (generated pictures live in the build folder), then the folder of
#   generated headers (version.h); DEPENDS are built
#   first. Included files and pictures are tracked through a depfile.
# kv_add_module(<name> <folder> [INCLUDES ...] [DEPENDS ...])
#   An exercise module: <folder>/<name>.rc into ${CMAKE_BINARY_DIR}/app/<name>.dll,
#   built with ALL as target kv_module_<name>.
# kv_add_program_resources(<executable> <script> [INCLUDES ...] [DEPENDS ...])
#   Links the program's own container into <executable>: rc writes it as a C++
#   array that registers itself with res::RegisterProgramContainer at start-up.

function(kv_add_resources target script output)
  cmake_parse_arguments(R "" "EMBED" "INCLUDES;DEPENDS" ${ARGN})
  get_filename_component(script ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(args "")
  foreach(dir ${R_INCLUDES})
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args -I ${dir})
  endforeach()
  list(APPEND args -I ${KV_GENERATED_DIR})
  set(outputs ${output})
  if(R_EMBED)
    list(APPEND args --embed ${R_EMBED})
    list(APPEND outputs ${R_EMBED})
  endif()
  get_filename_component(outdir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND kv_rc ${args} -o ${output} --depfile ${output}.d ${script}
    DEPENDS kv_rc ${script} ${R_DEPENDS}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

function(kv_add_module name folder)
  get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  kv_add_resources(kv_module_${name} ${folder}/${name}.rc ${CMAKE_BINARY_DIR}/app/${name}.dll ${ARGN})
endfunction()

function(kv_add_program_resources executable script)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${executable}_resources)
  kv_add_resources(${executable}_resources ${script} ${base}.res EMBED ${base}.cpp ${ARGN})
  target_sources(${executable} PRIVATE ${base}.cpp)
  add_dependencies(${executable} ${executable}_resources)
endfunction()

# kv_runs_program(<target>)
#   A test or benchmark that starts the whole program on the headless backend
#   (tests/support/program.h): the program's code and resources linked in, the
#   folder of the built modules known as KV_APP_DIR, every module built first.
function(kv_runs_program target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/program.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE kv_program)
  target_compile_definitions(${target} PRIVATE KV_APP_DIR="${CMAKE_BINARY_DIR}/app")
  kv_add_program_resources(${target} ${CMAKE_SOURCE_DIR}/resources/kestravo.rc
    INCLUDES ${CMAKE_BINARY_DIR}/art DEPENDS ${kv_art_pictures})
  foreach(m ${KV_MODULE_NAMES})
    add_dependencies(${target} kv_module_${m})
  endforeach()
endfunction()
