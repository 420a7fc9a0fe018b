# One place for the warning set of our own targets; third-party headers come in as SYSTEM.
function(skylark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
  if(SKYLARK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
