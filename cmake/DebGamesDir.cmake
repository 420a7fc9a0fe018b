# Run by CPack on its staging tree before the .deb is made: Debian keeps a game's binary in /usr/games.
# `cmake --install` keeps bin/, and the game finds its share folder beside either (../share/skylark).
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/skylark")
  message(FATAL_ERROR "no ${root}/bin/skylark to move into games/")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/skylark" "${root}/games/skylark")
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()
