# What `cmake --install` puts where, in three components that the Debian packages follow:
# game (deepshot: the program, its menu entry, icons, metainfo, manual page), data
# (deepshot-data: the asset pack, the same on every architecture) and server (deepshot-server:
# the program, its manual page, the systemd unit and an example configuration). Paths follow
# GNUInstallDirs: the pack under CMAKE_INSTALL_DATADIR, menus, icons, metainfo and manual pages
# under CMAKE_INSTALL_DATAROOTDIR, so Debian's games layout (-DCMAKE_INSTALL_BINDIR=games
# -DCMAKE_INSTALL_DATADIR=share/games) moves only the program and its pack.

set(DEEPSHOT_APP_ID org.deepshot.Deepshot)
# The day of this version's release: the manual pages, the metainfo and the changelog name it.
set(DEEPSHOT_RELEASE_DATE 2027-01-04)
# Where the metainfo says the project publishes the screenshot scripts/package makes.
set(DEEPSHOT_SCREENSHOT_URL "https://deepshot.example.org/screenshots/room-${PROJECT_VERSION}.png"
    CACHE STRING "The published copy of the metainfo's screenshot")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(out ${PROJECT_BINARY_DIR}/packaging)
# The menu starts the program by name from bin/ (on every PATH, wherever the prefix is given at
# install time), and by its full path from any other folder (Debian's /usr/games is not on
# every user's PATH, root's included).
if(CMAKE_INSTALL_BINDIR STREQUAL "bin")
  set(DEEPSHOT_EXEC deepshot)
else()
  set(DEEPSHOT_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/deepshot)
endif()
configure_file(${packaging}/deepshot.desktop.in ${out}/${DEEPSHOT_APP_ID}.desktop @ONLY)
configure_file(${packaging}/deepshot.metainfo.xml.in ${out}/${DEEPSHOT_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/deepshot-server.service.in ${out}/deepshot-server.service @ONLY)
configure_file(${packaging}/changelog.in ${out}/changelog @ONLY)
add_custom_command(
  OUTPUT ${out}/changelog.gz
  COMMAND sh -c "gzip -9n -c changelog > changelog.gz"
  DEPENDS ${out}/changelog
  WORKING_DIRECTORY ${out}
  VERBATIM)

# The manual pages, written from each program's --help (cmake/ManPage.cmake).
function(deepshot_man_page target program template page strip_first_line)
  add_custom_command(
    OUTPUT ${out}/${page} ${out}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DTEMPLATE=${template}
            -DOUT=${out}/${page} -DVERSION=${PROJECT_VERSION} -DDATE=${DEEPSHOT_RELEASE_DATE}
            -DSTRIP_FIRST_LINE=${strip_first_line}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${program} ${template} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page ${page} from ${program} --help"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out}/${page}.gz ${out}/changelog.gz)
endfunction()
# The game's usage line is the SYNOPSIS; the server's usage is its synopsis in full.
deepshot_man_page(manpage deepshot ${packaging}/deepshot.6.in deepshot.6 ON)
deepshot_man_page(server_manpage deepshot-server ${packaging}/deepshot-server.8.in
                  deepshot-server.8 OFF)

# Every package carries the licence and the changelog in its own doc folder.
function(deepshot_package_docs component package)
  install(FILES ${packaging}/copyright ${out}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

# game
install(TARGETS deepshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES ${out}/${DEEPSHOT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT game)
install(FILES ${out}/${DEEPSHOT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT game)
set(DEEPSHOT_ICON_SIZES 16 24 32 48 64 128 256 512)
foreach(size ${DEEPSHOT_ICON_SIZES})
  install(FILES ${PROJECT_BINARY_DIR}/assets/icons/deepshot_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${DEEPSHOT_APP_ID}.png COMPONENT game)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/assets/icons/deepshot.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${DEEPSHOT_APP_ID}.svg COMPONENT game)
install(FILES ${out}/deepshot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
deepshot_package_docs(game deepshot)

# data: the pack, less the menu icons (the window's own icon stays in it)
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${DEEPSHOT_PACK_DIR} COMPONENT data
        PATTERN ".*.stamp" EXCLUDE PATTERN "icons" EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/assets/icons/deepshot_64.png
        DESTINATION ${DEEPSHOT_PACK_DIR}/icons COMPONENT data)
deepshot_package_docs(data deepshot-data)

# server: an administrator's program (sbin, section 8) that runs as a systemd service
install(TARGETS deepshot-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT server)
install(FILES ${out}/deepshot-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
        COMPONENT server)
install(FILES ${out}/deepshot-server.service DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${packaging}/deepshot-server.default
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/deepshot-server/examples COMPONENT server)
deepshot_package_docs(server deepshot-server)
