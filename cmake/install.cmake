# `cmake --install`: the program folder <prefix>/lib/kestravoln (executable,
# exercise modules, help file), the kestravoln command, the menu entry, the
# icons, the AppStream metadata, the manual page and the doc folder (README,
# changelog, copyright). Parts not built yet are left out.

set(KV_PROGRAM_DIR lib/kestravoln)
set(KV_MODULES begin relax quick face neck shldrs wrist fingers back legs circ end)

if(TARGET kestravo.exe)
  install(TARGETS kestravo.exe RUNTIME DESTINATION ${KV_PROGRAM_DIR})
  # A stripped install (the package) drops the compilers' notes too, as
  # Debian's own packages do.
  install(CODE "set(kv_installed_exe [[${KV_PROGRAM_DIR}/kestravo.exe]])\nset(kv_objcopy [[${CMAKE_OBJCOPY}]])")
  install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND "${kv_objcopy}" --remove-section=.comment
                      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kv_installed_exe}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ]])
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

# The desktop icon at every size the art build made; below 48 the pictures
# drawn for the status area.
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/art/desktop-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kestravoln.png OPTIONAL)
endforeach()
foreach(size 16 22 24 32)
  install(FILES ${CMAKE_BINARY_DIR}/art/tray-${size}.png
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

# The manual page and the changelog go compressed, as Debian keeps them:
# gzip -9n, so the archive carries no name or time and builds are identical.
find_program(KV_GZIP gzip REQUIRED)
set(KV_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/man/kestravoln.1.in ${KV_DOC_BUILD_DIR}/kestravoln.1 @ONLY)
add_custom_command(
  OUTPUT ${KV_DOC_BUILD_DIR}/kestravoln.1.gz ${KV_DOC_BUILD_DIR}/changelog.gz
  COMMAND ${KV_GZIP} -9nc ${KV_DOC_BUILD_DIR}/kestravoln.1 > ${KV_DOC_BUILD_DIR}/kestravoln.1.gz
  COMMAND ${KV_GZIP} -9nc ${CMAKE_SOURCE_DIR}/package/changelog > ${KV_DOC_BUILD_DIR}/changelog.gz
  DEPENDS ${KV_DOC_BUILD_DIR}/kestravoln.1 ${CMAKE_SOURCE_DIR}/package/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(kv_docs ALL DEPENDS ${KV_DOC_BUILD_DIR}/kestravoln.1.gz ${KV_DOC_BUILD_DIR}/changelog.gz)
install(FILES ${KV_DOC_BUILD_DIR}/kestravoln.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/package/copyright ${KV_DOC_BUILD_DIR}/changelog.gz
        DESTINATION share/doc/kestravoln)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
