# yaml-cpp for a cross build: the build machine's library is of the wrong system, and the target
# has no Debian package of it. The library is compiled for the target from Debian's source
# package of the version the native build links (scripts/install-deps --windows unpacks it into
# build-deps/yaml-cpp/), with this build's toolchain, as an external project in the build tree,
# built once and kept there; the programs link its archive statically. Defines the target
# yaml-cpp and sets yaml-cpp_FOUND, as find_package would; without the source it says how to get
# it and leaves yaml-cpp_FOUND unset.
set(RAILSCEN_YAML_CPP_SOURCE "" CACHE PATH
    "yaml-cpp's source for a cross build (default: the one under build-deps/yaml-cpp)")
set(source ${RAILSCEN_YAML_CPP_SOURCE})
if(NOT source)
  file(GLOB candidates LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/build-deps/yaml-cpp/yaml-cpp-*)
  foreach(candidate IN LISTS candidates)
    if(EXISTS ${candidate}/CMakeLists.txt)
      set(source ${candidate})
    endif()
  endforeach()
endif()
if(NOT source OR NOT EXISTS ${source}/CMakeLists.txt)
  message(STATUS "No yaml-cpp source for the cross build: scripts/install-deps --windows fetches it")
  return()
endif()
message(STATUS "yaml-cpp for the target, from ${source}")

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
