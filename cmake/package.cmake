# `cpack -G DEB`: a Debian package of the installed tree under /usr. Configure
# with -DCMAKE_INSTALL_PREFIX=/usr so the layer's module folder matches.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravoln)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestravoln developers <maintainers@kestravoln.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "break reminder with guided stretching exercises")
set(CPACK_PACKAGE_DESCRIPTION "Kestravoln sits minimized beside your work, restores itself at break time
and plays a guided sequence of stretching exercises. It also counts key
releases and mouse clicks in every application and charts them per minute.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Installed with DESTDIR, so the install step sees the real prefix, which
# the menu entry's Exec names.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from the executable itself, but for the font libraries
# it opens at their first use; the fonts are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libfreetype6, libfontconfig1")
include(CPack)
