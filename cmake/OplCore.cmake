# The OPL core that the platform's chip runs: libadplug's Nuked OPL3 emulator and AdPlug's wrapper
# of it, compiled from Debian's source package of the installed libadplug's version, fetched into
# the build folder once. The native build and the page compile the very same code, so they make the
# same samples.
if(NOT EMSCRIPTEN AND NOT DEFINED CMAKE_C_COMPILER AND NOT DEFINED ENV{CC})
  # The chip is the window's largest cost, and clang makes the core's loop over the slots about a
  # fifth faster than GCC does (GCC at -O3 a tenth), at the same samples.
  find_program(NIGHTFERRY_CLANG clang)
  if(NIGHTFERRY_CLANG)
    set(CMAKE_C_COMPILER ${NIGHTFERRY_CLANG})
  endif()
endif()
enable_language(C)
if(EMSCRIPTEN)
  # The page's C is optimised across files at link time as fully as its C++ is.
  set(CMAKE_C_COMPILE_OPTIONS_IPO ${CMAKE_CXX_COMPILE_OPTIONS_IPO})
endif()

set(debianSources ${CMAKE_BINARY_DIR}/debian-sources)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-debian-sources ${debianSources} libadplug-dev
                RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
  message(FATAL_ERROR "Debian's source packages could not be fetched (see above)")
endif()

# Includes name the core's headers as installed ones, and only those: the tests read files with
# the installed library's players, through its own headers.
set(adplugSource ${debianSources}/adplug/src)
file(MAKE_DIRECTORY ${debianSources}/headers/adplug)
foreach(header nemuopl.h opl.h nukedopl.h)
  file(CREATE_LINK ${adplugSource}/${header} ${debianSources}/headers/adplug/${header} SYMBOLIC)
endforeach()
add_library(nightferry_opl_core STATIC ${adplugSource}/nemuopl.cpp ${adplugSource}/nukedopl.c)
target_include_directories(nightferry_opl_core SYSTEM PUBLIC ${debianSources}/headers)
if(EMSCRIPTEN)
  # Its code is not ours to keep warning-free.
  target_compile_options(nightferry_opl_core PRIVATE -w)
else()
  # Natively it is built alike in every configuration, as the installed library was: without our
  # warnings, optimised (it is not ours to debug, and a slow chip would make the sanitizers' window
  # tests miss their refreshes), not instrumented, out of GCC's link-time optimisation (which could
  # not read clang's objects, and gains the core nothing), and hidden, so that a test linking the
  # installed library for its players keeps the two copies apart.
  set_target_properties(nightferry_opl_core PROPERTIES COMPILE_OPTIONS "-w;-O3;-fvisibility=hidden"
                                                       INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF
                                                       INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO OFF)
endif()
