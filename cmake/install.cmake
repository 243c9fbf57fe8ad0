# Installing the game as a desktop program: the executable, its media as
# shipped, a menu entry with icons, metainfo and a manual page; and a Debian
# package of the same (cpack -G DEB in the build directory).
include(GNUInstallDirs)
set(GAME_ID org.mugcellar.mugcellar)
set(GAME_DATA_DIR ${CMAKE_INSTALL_DATADIR}/mug-cellar)
set(GAME_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/mug-cellar)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS mugcellar RUNTIME DESTINATION ${GAME_BIN_DIR})

# The media as shipped, with the pristine levels and their solutions: never
# the progress that runs in the build tree wrote beside the executable.
set(SHIPPED_MEDIA ${MEDIA_FILES})
list(FILTER SHIPPED_MEDIA EXCLUDE REGEX "/samp/")
set(SHIPPED_SAMPLES ${MEDIA_FILES})
list(FILTER SHIPPED_SAMPLES INCLUDE REGEX "/samp/")
install(FILES ${SHIPPED_MEDIA} ${PRISTINE_LEVELS} ${SOLUTIONS_FILE} DESTINATION ${GAME_DATA_DIR})
install(FILES ${SHIPPED_SAMPLES} DESTINATION ${GAME_DATA_DIR}/samp)

# The fonts stay the fonts package's: the media hold links to them, relative
# where the game is installed beside them under /usr.
install(CODE "
  set(media \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GAME_DATA_DIR}\")
  foreach(pair arial.ttf=LiberationSans-Regular.ttf arialbd.ttf=LiberationSans-Bold.ttf)
    string(REPLACE = \";\" pair \${pair})
    list(GET pair 0 name)
    list(GET pair 1 font)
    set(target ${LIBERATION_DIR}/\${font})
    if(CMAKE_INSTALL_PREFIX STREQUAL /usr)
      file(RELATIVE_PATH target /usr/${GAME_DATA_DIR} \${target})
    endif()
    message(STATUS \"Linking: \${media}/\${name} -> \${target}\")
    file(CREATE_LINK \${target} \${media}/\${name} SYMBOLIC)
  endforeach()
")

# The icon at the usual sizes, drawn by the media tools.
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_STAMP ${CMAKE_BINARY_DIR}/icons.stamp)
add_custom_command(
  OUTPUT ${ICON_STAMP}
  COMMAND ${PYTHON} ${CMAKE_SOURCE_DIR}/tools/media/icon.py ${ICON_DIR} ${GAME_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${ICON_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/media/icon.py ${CMAKE_SOURCE_DIR}/tools/media/art.py
    ${CMAKE_SOURCE_DIR}/tools/media/things.py
  COMMENT "Drawing the icons"
  VERBATIM)

# Debian wants the manual page and the changelog compressed, reproducibly.
set(MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/mugcellar.6.gz)
set(CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
foreach(pair mugcellar.6=${MAN_PAGE} changelog=${CHANGELOG})
  string(REPLACE = ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PACKAGING_DIR}/${source} ${output}
    DEPENDS ${PACKAGING_DIR}/${source}
    VERBATIM)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${ICON_STAMP} ${MAN_PAGE} ${CHANGELOG})

install(DIRECTORY ${ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The menu entry starts the game by its full path: games/ is not on every
# PATH, and a prefix is only known at install time.
install(CODE "
  file(READ \"${PACKAGING_DIR}/${GAME_ID}.desktop\" entry)
  string(REPLACE @EXECUTABLE@ \${CMAKE_INSTALL_PREFIX}/${GAME_BIN_DIR}/mugcellar entry \"\${entry}\")
  set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${GAME_ID}.desktop\")
  message(STATUS \"Installing: \${path}\")
  file(WRITE \${path} \"\${entry}\")
")
install(FILES ${PACKAGING_DIR}/${GAME_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_DIR}/copyright ${CHANGELOG} DESTINATION ${GAME_DOC_DIR})

# The Debian package. The library dependencies come from the executable's own
# links (dpkg-shlibdeps); the fonts are a dependency, not a copy.
set(MUGCELLAR_MAINTAINER "Mug Cellar maintainers <maintainers@users.noreply.c-seed-56bd3f96.example>"
  CACHE STRING "The maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mug-cellar)
set(CPACK_PACKAGE_VENDOR "the Mug Cellar developers")
set(CPACK_PACKAGE_CONTACT ${MUGCELLAR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: collect the mugs and find the way out of the cellar")
set(CPACK_PACKAGE_DESCRIPTION [[
Steer the cellar keeper over a board of 13 by 10 cells, collect every mug,
take the exit key and leave through the door. Boxes can be pushed, sliders
slide on until something stops them, jump pads throw the keeper two cells,
and pits, water, timed traps and beams end an attempt. Fifty levels, with a
star for each tidy finish.]])
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
