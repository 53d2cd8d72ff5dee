# The programs' version, from one place: the project's version, and where the sources are a git
# working tree of their own, git's description of the commit they stand on ("0.1 (3f2c1ab)",
# "-dirty" with changes not committed). A tarball, or a tree without git, gives the version
# alone. The header "NightferryVersion.h" is remade at every build, and touched only when the
# version changed, so only what includes it is compiled again.
set(NIGHTFERRY_VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ProgramVersionScript.cmake)
set(NIGHTFERRY_VERSION_HEADER ${PROJECT_BINARY_DIR}/version/NightferryVersion.h)
add_custom_target(nightferry_version_header
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${NIGHTFERRY_VERSION_HEADER} -P ${NIGHTFERRY_VERSION_SCRIPT}
  BYPRODUCTS ${NIGHTFERRY_VERSION_HEADER}
  COMMENT "Checking the version"
  VERBATIM)
# Linked by whatever includes the header: it is made before they are compiled.
add_library(nightferry_version INTERFACE)
target_include_directories(nightferry_version INTERFACE ${PROJECT_BINARY_DIR}/version)
add_dependencies(nightferry_version nightferry_version_header)
