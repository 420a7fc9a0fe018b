# Where the browser build finds its libraries: SDL2, Bullet and FreeType in the prefix that `./dev web`
# builds from Debian's source packages (SKYLARK_WEB_PREFIX), and the header-only ones (GLM,
# nlohmann-json, stb) in Debian's /usr/include through a folder of links, since /usr/include itself
# would put the host's C library before Emscripten's.
set(SKYLARK_WEB_PREFIX "$ENV{SKYLARK_WEB_PREFIX}" CACHE PATH "Prefix of the Emscripten-built libraries")
if(NOT EXISTS "${SKYLARK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No Emscripten-built SDL2 under SKYLARK_WEB_PREFIX='${SKYLARK_WEB_PREFIX}': "
                      "build the browser version with ./dev web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SKYLARK_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${SKYLARK_WEB_PREFIX}")
# Emscripten's sysroot has an SDL2 config of its own that downloads a port; ours comes first.
set(SDL2_DIR "${SKYLARK_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)

set(web_deps "${CMAKE_BINARY_DIR}/web-deps")
file(MAKE_DIRECTORY "${web_deps}/include" "${web_deps}/pkgconfig")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian -dev packages ./dev lists")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_deps}/include/${dir}" SYMBOLIC)
endforeach()

# Header-only packages as config files of our own, with the versions Debian's own files give.
foreach(pkg nlohmann_json glm)
  set(target ${pkg}::${pkg})
  file(WRITE "${web_deps}/cmake/${pkg}/${pkg}Config.cmake"
       "if(NOT TARGET ${target})\n  add_library(${target} INTERFACE IMPORTED)\n"
       "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${web_deps}/include\")\n"
       "endif()\n")
  file(WRITE "${web_deps}/cmake/${pkg}/${pkg}ConfigVersion.cmake"
       "include(\"/usr/share/cmake/${pkg}/${pkg}ConfigVersion.cmake\")\n")
  set(${pkg}_DIR "${web_deps}/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()

# pkg-config files for stb (Debian's headers) and epoxy (whose GL header, on the web, is WebGL 2's).
file(WRITE "${web_deps}/pkgconfig/stb.pc" "Name: stb\nDescription: stb\nVersion: 0\nCflags: -I${web_deps}/include/stb\n")
file(WRITE "${web_deps}/pkgconfig/epoxy.pc"
     "Name: epoxy\nDescription: WebGL 2\nVersion: 1.5\nCflags: -I${CMAKE_SOURCE_DIR}/src/platform/web/compat\n")
set(ENV{PKG_CONFIG_LIBDIR} "${SKYLARK_WEB_PREFIX}/lib/pkgconfig:${web_deps}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The few headers the browser's libc++ and OpenAL lack (coroutine, floating-point from_chars, alext.h)
# come first on every include path.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
# No threads in the page: a build without -pthread needs no cross-origin isolation.
set(THREADS_PREFER_PTHREAD_FLAG OFF)

# The game catches exceptions in a few places (a failed read of a script, file system errors), so the
# browser build keeps them working.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Emscripten's OpenAL (over Web Audio) is built in: -lopenal links it. Its own FindOpenAL defines no
# target, so the one the audio code links is made here.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
