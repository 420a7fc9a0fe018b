# What `cmake --install` lays out, relative to the prefix:
#   bin/skylark, share/skylark/content (scenes, resources, shaders), share/skylark/sounds (synthesised),
#   share/applications/skylark.desktop, share/icons/hicolor/SIZExSIZE/apps/skylark.png,
#   share/man/man6/skylark.6.gz, share/doc/skylark/copyright and changelog.gz
# The game finds share/skylark from its own executable (platform/app/install_layout.h).
include(GNUInstallDirs)

set(SKYLARK_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_dir "${CMAKE_BINARY_DIR}/generated/icons")
set(man_file "${CMAKE_BINARY_DIR}/generated/skylark.6")

# The icon is drawn by a tool of ours at build time; nothing comes from outside.
add_executable(skylark_icon_gen ${PROJECT_SOURCE_DIR}/tools/icon_gen/main.cpp)
target_link_libraries(skylark_icon_gen PRIVATE PkgConfig::STB)
skylark_warnings(skylark_icon_gen)
set(icon_files)
foreach(size IN LISTS SKYLARK_ICON_SIZES)
  list(APPEND icon_files "${icon_dir}/${size}/skylark.png")
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND skylark_icon_gen "${icon_dir}" ${SKYLARK_ICON_SIZES}
  DEPENDS skylark_icon_gen
  COMMENT "Drawing the icon into ${icon_dir}"
  VERBATIM)

# The manual comes from the same flag and command tables as --help.
add_executable(skylark_man_gen ${PROJECT_SOURCE_DIR}/tools/man_gen/main.cpp)
target_link_libraries(skylark_man_gen PRIVATE skylark_platform)
skylark_warnings(skylark_man_gen)
# Compressed as Debian keeps manual pages: -n leaves out the name and time, so the same page gives the
# same bytes on every build.
find_program(SKYLARK_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT "${man_file}.gz"
  COMMAND skylark_man_gen "${man_file}"
  COMMAND "${SKYLARK_GZIP}" -9nf "${man_file}"
  DEPENDS skylark_man_gen
  COMMENT "Writing the manual page"
  VERBATIM)
# The package's change log, kept by hand in Debian's format; its newest entry must be this version.
set(changelog_file "${CMAKE_BINARY_DIR}/generated/changelog")
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
if(NOT changelog_top MATCHES "^skylark \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_top}', not an entry for ${PROJECT_VERSION}")
endif()
add_custom_command(
  OUTPUT "${changelog_file}.gz"
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog "${changelog_file}"
  COMMAND "${SKYLARK_GZIP}" -9nf "${changelog_file}"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the change log"
  VERBATIM)
add_custom_target(skylark_install_files ALL DEPENDS ${icon_files} "${man_file}.gz" "${changelog_file}.gz")

install(TARGETS skylark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${SKYLARK_CONTENT_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/skylark/content)
# Where tools/sound_gen writes (src/platform/audio sets SKYLARK_GENERATED_DIR to the same folder).
install(DIRECTORY "${CMAKE_BINARY_DIR}/generated/sounds/" DESTINATION ${CMAKE_INSTALL_DATADIR}/skylark/sounds
        FILES_MATCHING PATTERN "*.wav")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/skylark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS SKYLARK_ICON_SIZES)
  install(FILES "${icon_dir}/${size}/skylark.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES "${man_file}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright "${changelog_file}.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
