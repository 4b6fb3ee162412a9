# yaml-cpp for a cross build: the build machine's library is of the wrong system, and the target
# has no Debian package of it. The library is compiled for the target from Debian's source
# package of the version the native build links (scripts/install-deps --windows unpacks it into
# build-deps/yaml-cpp/), with this build's toolchain, as an external project in the build tree,
# built once and kept there; the programs link its archive statically. Defines the target
# yaml-cpp and sets yaml-cpp_FOUND, as find_package would; without the source it leaves
# yaml-cpp_FOUND unset.
include(${PROJECT_SOURCE_DIR}/cmake/cross-source.cmake)
railscen_cross_source(yaml-cpp CMakeLists.txt source)
if(NOT source)
  return()
endif()

include(ExternalProject)
set(prefix ${CMAKE_BINARY_DIR}/yaml-cpp)
set(archive ${prefix}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}yaml-cpp${CMAKE_STATIC_LIBRARY_SUFFIX})
# The same floating-point rounding as the programs (see CMakeLists.txt).
ExternalProject_Add(yaml-cpp-build
  SOURCE_DIR ${source}
  PREFIX ${prefix}
  INSTALL_DIR ${prefix}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
             -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
             -DCMAKE_INSTALL_LIBDIR=lib
             -DCMAKE_CXX_FLAGS=-ffp-contract=off
             -DYAML_BUILD_SHARED_LIBS=OFF
             -DYAML_CPP_BUILD_TESTS=OFF
             -DYAML_CPP_BUILD_TOOLS=OFF
             -DYAML_CPP_BUILD_CONTRIB=OFF
  BUILD_BYPRODUCTS ${archive}
  UPDATE_COMMAND ""
  EXCLUDE_FROM_ALL ON)
# The include folder exists before the project is built, as an imported target's must.
file(MAKE_DIRECTORY ${prefix}/include)
add_library(yaml-cpp STATIC IMPORTED GLOBAL)
set_target_properties(yaml-cpp PROPERTIES IMPORTED_LOCATION ${archive}
                                          INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
add_dependencies(yaml-cpp yaml-cpp-build)
set(yaml-cpp_FOUND TRUE)
