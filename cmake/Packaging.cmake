# `cpack` (./dev package) builds a .deb of the install layout for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skylark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D arcade flight game")
# Wrapped by hand: dpkg shows the long description as it stands, one line a line.
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a chapter, a level and a jet, and fly the mission: rings, races, stars,\nballoons, water drops over fires and landings, often against a countdown.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebGamesDir.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A placeholder address that cannot be delivered to: whoever publishes the package sets theirs.
set(SKYLARK_DEB_MAINTAINER "Skylark developers <skylark@skylark.invalid>" CACHE STRING "Maintainer of the .deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SKYLARK_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The fonts are read at run time, not linked, so no library scan can find them.
set(skylark_runtime_files "fonts-dejavu-core")
find_program(SKYLARK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SKYLARK_DPKG_SHLIBDEPS)
  # The linked libraries' packages, found by scanning the binary.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${skylark_runtime_files}")
else()
  # What dpkg-shlibdeps finds on Debian 12, for machines without it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libepoxy0, libbullet3.24, libopenal1, libfreetype6, libstb0, libstdc++6, libgcc-s1, libc6, ${skylark_runtime_files}")
endif()
include(CPack)
