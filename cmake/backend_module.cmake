# kv_add_backend_module(target file SOURCES ... LIBS ...): a part of the
# desktop backend that speaks to another service, built as a module of its
# own, app/backend/<file> beside the program, which loads it when a session
# first needs it; installed with the program. It exports its entry alone and
# leaves nothing for the program to resolve.
function(kv_add_backend_module target file)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${file}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/backend
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE LINKER:--no-undefined LINKER:--exclude-libs,ALL)
  set_property(GLOBAL APPEND PROPERTY kv_backend_modules ${target})
endfunction()
