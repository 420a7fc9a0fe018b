# The browser build's program and page: build/web/site/ holds index.html, game.js, game.wasm and
# game.data (the content, the synthesised sounds and the UI fonts, at the paths the game reads).
set(site_dir "${CMAKE_BINARY_DIR}/site")
set_target_properties(skylark PROPERTIES OUTPUT_NAME game RUNTIME_OUTPUT_DIRECTORY "${site_dir}")
set(font_dir "/usr/share/fonts/truetype/dejavu")
set(sounds_dir "${CMAKE_BINARY_DIR}/generated/sounds")  # as the audio code has it
target_link_options(skylark PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  "-sEXPORTED_FUNCTIONS=_main,_skylark_console"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS"
  "SHELL:--preload-file ${SKYLARK_CONTENT_DIR}@/content"
  "SHELL:--preload-file ${sounds_dir}@${sounds_dir}"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
add_dependencies(skylark skylark_sounds)
add_custom_command(TARGET skylark POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/packaging/web/index.html" "${site_dir}/index.html"
  VERBATIM)
# The sound synthesiser runs at build time under node, writing real files; its wasm is inside the .js,
# as node's fetch cannot read a file path.
target_link_options(skylark_sound_gen PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
