# Debian packages through CPack (scripts/package builds them from a Release build and runs
# lintian): deepshot (the program), deepshot-data (the asset pack, architecture all) and
# deepshot-server, one per install component of cmake/Install.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deepshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Deepshot developers <deepshot@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL game data server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian files a game under "games" only when its program lives in /usr/games.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
else()
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://deepshot.example.org/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME deepshot)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "deepshot-data (= ${PROJECT_VERSION}), fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_COMPONENT_GAME_DESCRIPTION "fish-shooting arcade game on a bright reef
Fish swim across a reef along prepared tracks; turn the cannon at the bottom
of the screen and fire. Bullets bounce off the edges and open nets where they
hit, and a fish in a net is caught by chance and pays its value times the
cannon's multiplier in coins. Around the rooms sit a hall, timed matches and
duels against simulated players, skills, missions, a shop and daily rewards.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME deepshot-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DATA_DESCRIPTION "fish-shooting arcade game on a bright reef (asset pack)
The pictures, sprite sheets, sounds, music, texts and fish data of Deepshot,
drawn and written by the project's own tools when it is built.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME deepshot-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "reference server for the Deepshot game
Answers every request the game makes: server time, the feature switch,
announcements and catch tables, accounts and redeem codes, and the web shop's
payment configuration. Keeps its data in SQLite or PostgreSQL, and runs as a
systemd service under a user of its own.")

include(CPack)
