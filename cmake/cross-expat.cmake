# Expat for a cross build, which reads .osm extracts: the target has no Debian package of it, so
# the library is compiled from Debian's source package of the version the native build links
# (build-deps/expat/, from scripts/install-deps --windows) as an external project, built once
# in the build tree and linked statically. Defines EXPAT::EXPAT and sets EXPAT_FOUND, as
# find_package would; without the source it leaves EXPAT_FOUND unset.
include(${PROJECT_SOURCE_DIR}/cmake/cross-source.cmake)
railscen_cross_source(expat expat/CMakeLists.txt source)
if(NOT source)
  return()
endif()

include(ExternalProject)
set(prefix ${CMAKE_BINARY_DIR}/expat)
set(archive ${prefix}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}expat${CMAKE_STATIC_LIBRARY_SUFFIX})
ExternalProject_Add(expat-build
  SOURCE_DIR ${source}
  PREFIX ${prefix}
  INSTALL_DIR ${prefix}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
             -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
             -DCMAKE_INSTALL_LIBDIR=lib
             -DEXPAT_SHARED_LIBS=OFF
             -DEXPAT_BUILD_TOOLS=OFF
             -DEXPAT_BUILD_EXAMPLES=OFF
             -DEXPAT_BUILD_TESTS=OFF
             -DEXPAT_BUILD_DOCS=OFF
             -DEXPAT_BUILD_PKGCONFIG=OFF
  BUILD_BYPRODUCTS ${archive}
  UPDATE_COMMAND ""
  EXCLUDE_FROM_ALL ON)
ExternalProject_Add_Step(expat-build config-values
  COMMAND ${CMAKE_COMMAND} -DFILE=<BINARY_DIR>/expat_config.h
          -P ${PROJECT_SOURCE_DIR}/cmake/expat-config-values.cmake
  DEPENDEES configure
  DEPENDERS build)
file(MAKE_DIRECTORY ${prefix}/include)
add_library(EXPAT::EXPAT STATIC IMPORTED GLOBAL)
# XML_STATIC: the functions are the program's own, not a DLL's.
set_target_properties(EXPAT::EXPAT PROPERTIES IMPORTED_LOCATION ${archive}
                                              INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
                                              INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
add_dependencies(EXPAT::EXPAT expat-build)
set(EXPAT_FOUND TRUE)
