# The web configuration's toolchain settings, for emcmake builds only.

# The page ships without debug information: emscripten keeps what the link is given.
string(REPLACE " -g" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# The program ends by an exception that unwinds to its front end, as natively. Only the host
# catches: the platform, the intro and the libraries let exceptions pass without landing pads of
# their own (no cleanup runs in their frames as one passes, and none there matters then, the
# machine being done), which spares their calls the trip out through JavaScript that emscripten's
# exceptions take from a function with a landing pad: a third of the code and of the time.
set(passedThrough nightferry_platform nightferry_intro nightferry_opl_core)
add_compile_options("$<IF:$<IN_LIST:$<TARGET_PROPERTY:NAME>,${passedThrough}>,-fignore-exceptions,-fexceptions>")
add_link_options(-fexceptions)
# A catch there would never catch: say so here rather than let the page miss it.
file(GLOB_RECURSE passedThroughSources ${PROJECT_SOURCE_DIR}/src/platform/*.h ${PROJECT_SOURCE_DIR}/src/platform/*.cpp
                  ${PROJECT_SOURCE_DIR}/src/intro/*.h ${PROJECT_SOURCE_DIR}/src/intro/*.cpp)
foreach(source ${passedThroughSources})
  file(STRINGS ${source} catches REGEX "catch *\\(")
  if(catches)
    message(FATAL_ERROR "${source} catches an exception, which the web build lets pass there (cmake/WebBuild.cmake)")
  endif()
endforeach()
# In the host, the sources that catch keep their landing pads, and so do those that hold a file
# being written (an AtomicFile of their own), whose cleanup takes away its temporary when a write
# fails; the others (the options, the encoders, the pictures, the page's words, and the page's
# own files but its main) let exceptions pass too, once every target is known.
function(nightferry_pass_exceptions_in_host)
  foreach(target nightferry_host_run nightferry_host_capture nightferry_host_picture nightferry_host_web
                 nightferry_page)
    get_target_property(sources ${target} SOURCES)
    set(passing "")
    foreach(source ${sources})
      file(STRINGS ${source} catches REGEX "catch *\\(|AtomicFile [a-z][A-Za-z]*[({]")
      if(NOT catches)
        list(APPEND passing ${source})
      endif()
    endforeach()
    if(passing)
      set_source_files_properties(${passing} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
                                                                                               -fignore-exceptions)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL nightferry_pass_exceptions_in_host)
# Nothing asks a type its name at run time (std::function's lambdas would carry theirs, some
# 11 KB); exceptions keep the type information they are caught by.
add_compile_options(-fno-rtti)
# Copies as one wasm instruction (bulk memory, in every browser since 2021) instead of the C
# library's loop: latching a frame 70 times a second is most of what the emulated clock does.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)
# emscripten's small allocator: the program allocates little once it runs, and a third of
# dlmalloc's code goes.
add_link_options(-sMALLOC=emmalloc)
# 64-bit values cross to JavaScript as BigInts (in every browser since 2021), without the
# wrappers that split them in two.
add_link_options(-sWASM_BIGINT)
# The link's code generation at -O2 (-Oz where a source asks): as fast on the emulated clock under
# node as -O3, with less code unrolled and inlined; binaryen's passes after it aim at size, which
# costs the emulated clock nothing measurable either.
add_link_options(-Oz -Wl,--lto-O2)
# And once more on the finished wasm, after Asyncify's instrumentation, which leaves room for it:
# its control flow rebuilt from scratch first, which undoes much of what the instrumentation and
# the exceptions' calls out to JavaScript leave tangled.
find_program(NIGHTFERRY_WASM_OPT wasm-opt REQUIRED)
function(nightferry_shrink_wasm target)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${NIGHTFERRY_WASM_OPT} --flatten --rereloop -Oz -Oz --mvp-features --enable-bulk-memory
                             $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm
                             -o $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm
                     VERBATIM)
endfunction()

# emscripten's linker runs its optimiser on node with Debian's node modules (acorn), which a node
# from elsewhere does not look for by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The page has one thread, the browser's: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

include(cmake/OplCore.cmake)

# The intro's assets travel deflated and the platform inflates them at the start: 69 KB less to load.
set(NIGHTFERRY_PACKED_ASSETS ON)
