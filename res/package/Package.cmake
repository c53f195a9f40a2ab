# cpack --config build/CPackConfig.cmake (or cpack in build/) makes the .deb; its dependencies
# come from the shared libraries that the program links (dpkg-shlibdeps), and the one it loads.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravik)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "Morvane <dravik@morvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lit 3D model in document windows")
set(CPACK_PACKAGE_DESCRIPTION "Dravik shows a 3D model through OpenGL in document windows: a control
panel and a live view of a lit sphere that turns when dragged. Files of
the type VRML Document (.wrl) open from the File menu, from the desktop
and by dropping them on the window, and print as blank pages.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded with dlopen when printing, so no shared-library dependency names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2")
# Qt's Wayland platform, loaded by name on a Wayland session; without it Dravik runs there on
# X11 (XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
