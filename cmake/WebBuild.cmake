# The web configuration's toolchain settings and the OPL core, for emcmake builds only.
enable_language(C)

# The program ends by an exception that unwinds to its front end, as natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emscripten's linker runs its optimiser on node with Debian's node modules (acorn), which a node
# from elsewhere does not look for by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The page has one thread, the browser's: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

# The same Nuked OPL3 core and adplug wrapper that the native build links from libadplug,
# compiled from Debian's source package, which is fetched into the build folder once.
set(debianSources ${CMAKE_BINARY_DIR}/debian-sources)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-adplug-source ${debianSources}
                RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
  message(FATAL_ERROR "Debian's adplug source package could not be fetched (see above)")
endif()
set(adplugSource ${debianSources}/adplug/src)
# Includes name the library as its installed headers do: <adplug/nemuopl.h>.
file(MAKE_DIRECTORY ${debianSources}/include)
file(CREATE_LINK ${adplugSource} ${debianSources}/include/adplug SYMBOLIC)
add_library(nightferry_opl_core STATIC ${adplugSource}/nemuopl.cpp ${adplugSource}/nukedopl.c)
target_include_directories(nightferry_opl_core SYSTEM PUBLIC ${debianSources}/include)
# Its code is not ours to keep warning-free.
target_compile_options(nightferry_opl_core PRIVATE -w)
