# `cmake --install`: the program folder <prefix>/lib/kestravoln (executable,
# exercise modules, help file), the kestravoln command, the menu entry, the
# icons and the AppStream metadata. Parts not built yet are left out.

set(KV_PROGRAM_DIR lib/kestravoln)
set(KV_MODULES begin relax quick face neck shldrs wrist fingers back legs circ end)

if(TARGET kestravo.exe)
  install(TARGETS kestravo.exe RUNTIME DESTINATION ${KV_PROGRAM_DIR})
  # A relative link, so the tree can be moved (DESTDIR, packaging).
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
  file(CREATE_LINK ../${KV_PROGRAM_DIR}/kestravo.exe ${CMAKE_BINARY_DIR}/install/kestravoln SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install/kestravoln DESTINATION bin)
endif()
foreach(module ${KV_MODULES})
  if(TARGET kv_module_${module})
    install(FILES ${CMAKE_BINARY_DIR}/app/${module}.dll DESTINATION ${KV_PROGRAM_DIR})
  endif()
endforeach()
if(TARGET kv_help)
  install(FILES ${CMAKE_BINARY_DIR}/app/kestravo.hlp DESTINATION ${KV_PROGRAM_DIR})
endif()

# The desktop icon at every size the art build made.
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/art/desktop-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kestravoln.png OPTIONAL)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.kestravoln.kestravoln.metainfo.xml DESTINATION share/metainfo)

# The menu entry starts the installed command, so its Exec follows the
# prefix given at install time; quoted as desktop entries quote arguments.
install(CODE "set(kv_desktop_entry [[${CMAKE_SOURCE_DIR}/desktop/kestravoln.desktop]])")
install(CODE [[
  set(command "${CMAKE_INSTALL_PREFIX}/bin/kestravoln")
  if(NOT command MATCHES "^[A-Za-z0-9/._+-]+$")
    foreach(c "\\" "\"" "`" "$")
      string(REPLACE "${c}" "\\${c}" command "${command}")
    endforeach()
    string(REPLACE "%" "%%" command "${command}")
    string(REPLACE "\\" "\\\\" command "\"${command}\"")
  endif()
  file(READ "${kv_desktop_entry}" entry)
  string(REPLACE "Exec=/usr/bin/kestravoln\n" "Exec=${command}\n" entry "${entry}")
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/kestravoln.desktop")
  message(STATUS "Installing: ${target}")
  file(WRITE "${target}" "${entry}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
]])

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
