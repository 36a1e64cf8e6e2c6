# `cmake --install`: the program folder <prefix>/lib/kestravoln (executable,
# the backend's modules, exercise modules, help file), the kestravoln
# command, the module tool kestravoln-module, the menu entry, the icons, the AppStream metadata, the
# manual pages and the doc folder (README, changelog, copyright, the guide to
# writing a module with its example). Parts not built yet are left out.

set(KV_PROGRAM_DIR lib/kestravoln)

if(TARGET kestravo.exe)
  install(TARGETS kestravo.exe RUNTIME DESTINATION ${KV_PROGRAM_DIR})
  # A stripped install (the package) drops the compilers' notes too, as
  # Debian's own packages do.
  list(APPEND kv_installed_executables ${KV_PROGRAM_DIR}/kestravo.exe)
  # A relative link, so the tree can be moved (DESTDIR, packaging).
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
  file(CREATE_LINK ../${KV_PROGRAM_DIR}/kestravo.exe ${CMAKE_BINARY_DIR}/install/kestravoln SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install/kestravoln DESTINATION bin)
endif()
if(TARGET kestravoln-module)
  install(TARGETS kestravoln-module RUNTIME DESTINATION bin)
  list(APPEND kv_installed_executables bin/kestravoln-module)
endif()
# The backend's modules, which the program loads from its own folder: in a
# folder of their own there, since a library directly below lib/ would have
# the package run ldconfig for nothing.
get_property(kv_backend_modules GLOBAL PROPERTY kv_backend_modules)
foreach(target ${kv_backend_modules})
  install(TARGETS ${target} LIBRARY DESTINATION ${KV_PROGRAM_DIR}/backend
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  get_target_property(file ${target} OUTPUT_NAME)
  list(APPEND kv_installed_executables ${KV_PROGRAM_DIR}/backend/${file})
endforeach()
# A stripped install (the package) drops the compilers' notes too, as
# Debian's own packages do.
install(CODE "set(kv_installed_executables [[${kv_installed_executables}]])\nset(kv_objcopy [[${CMAKE_OBJCOPY}]])")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(exe ${kv_installed_executables})
      execute_process(COMMAND "${kv_objcopy}" --remove-section=.comment
                      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${exe}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])
foreach(module ${KV_MODULE_NAMES})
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

# The manual pages and the changelog go compressed, as Debian keeps them:
# gzip -9n, so the archive carries no name or time and builds are identical.
find_program(KV_GZIP gzip REQUIRED)
set(KV_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
set(KV_DOC_DIR ${CMAKE_INSTALL_PREFIX}/share/doc/kestravoln)
set(kv_compressed ${KV_DOC_BUILD_DIR}/changelog.gz)
set(kv_compress_commands COMMAND ${KV_GZIP} -9nc ${CMAKE_SOURCE_DIR}/package/changelog > ${KV_DOC_BUILD_DIR}/changelog.gz)
set(kv_pages "")
foreach(page kestravoln kestravoln-module)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.1.in ${KV_DOC_BUILD_DIR}/${page}.1 @ONLY)
  list(APPEND kv_compressed ${KV_DOC_BUILD_DIR}/${page}.1.gz)
  list(APPEND kv_pages ${KV_DOC_BUILD_DIR}/${page}.1.gz)
  list(APPEND kv_compress_commands COMMAND ${KV_GZIP} -9nc ${KV_DOC_BUILD_DIR}/${page}.1 > ${KV_DOC_BUILD_DIR}/${page}.1.gz)
endforeach()
add_custom_command(
  OUTPUT ${kv_compressed}
  ${kv_compress_commands}
  DEPENDS ${KV_DOC_BUILD_DIR}/kestravoln.1 ${KV_DOC_BUILD_DIR}/kestravoln-module.1 ${CMAKE_SOURCE_DIR}/package/changelog
  COMMENT "Compressing the manual pages and the changelog")
add_custom_target(kv_docs ALL DEPENDS ${kv_compressed})
install(FILES ${kv_pages} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/package/copyright ${KV_DOC_BUILD_DIR}/changelog.gz
        ${CMAKE_SOURCE_DIR}/docs/writing-a-module.md ${CMAKE_SOURCE_DIR}/docs/pose-format.md
        DESTINATION share/doc/kestravoln)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/examples/ DESTINATION share/doc/kestravoln/examples)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
