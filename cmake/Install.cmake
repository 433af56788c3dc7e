# The installed layout, which the build tree mirrors so the program finds its content the same
# way in both (engine/app/ContentDirs): <prefix>/bin/dustline beside
# <prefix>/share/dustline/{assets,generated}. No absolute build path reaches the program.
set(DUSTLINE_SHARE_DIR share/dustline)

# The build tree's share folder links the source assets and the generated content, so every
# program of the build (apps/, bench/, tests/) runs straight from the tree.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/${DUSTLINE_SHARE_DIR} ${CMAKE_BINARY_DIR}/generated)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/${DUSTLINE_SHARE_DIR}/assets SYMBOLIC)
file(CREATE_LINK ${CMAKE_BINARY_DIR}/generated ${CMAKE_BINARY_DIR}/${DUSTLINE_SHARE_DIR}/generated SYMBOLIC)

install(TARGETS dustline RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${DUSTLINE_SHARE_DIR}/assets)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/resources DESTINATION ${DUSTLINE_SHARE_DIR}/generated)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dustline.desktop DESTINATION share/applications)
install(FILES ${DUSTLINE_ICON} DESTINATION share/icons/hicolor/128x128/apps)

# `cpack` in a build folder makes a .deb; dpkg-shlibdeps names the Debian runtime packages of
# every library the program links. The font and the GL driver are opened at run time, so they
# are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dustline)
set(CPACK_PACKAGE_VENDOR "Dustline")
set(CPACK_PACKAGE_CONTACT "Dustline developers <dustline@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player first-person shooter")
set(CPACK_PACKAGE_DESCRIPTION "Dustline is a single-player first-person shooter: missions and matches on desert maps.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libgl1")
include(CPack)
