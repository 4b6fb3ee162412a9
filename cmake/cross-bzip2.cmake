# bzip2 for a cross build, which reads .osm.bz2 extracts: the target has no Debian package of
# it, so the library is compiled from Debian's source package of the version the native build
# links (build-deps/bzip2/, from scripts/install-deps --windows) as an external project, built
# once in the build tree and linked statically. Defines BZip2::BZip2 and sets BZip2_FOUND, as
# find_package would; without the source it leaves BZip2_FOUND unset.
include(${PROJECT_SOURCE_DIR}/cmake/cross-source.cmake)
railscen_cross_source(bzip2 bzlib.c source)
if(NOT source)
  return()
endif()

include(ExternalProject)
set(prefix ${CMAKE_BINARY_DIR}/bzip2)
set(archive ${prefix}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}bz2${CMAKE_STATIC_LIBRARY_SUFFIX})
ExternalProject_Add(bzip2-build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/bzip2
  PREFIX ${prefix}
  INSTALL_DIR ${prefix}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
             -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
             -DBZIP2_SOURCE=${source}
  BUILD_BYPRODUCTS ${archive}
  UPDATE_COMMAND ""
  EXCLUDE_FROM_ALL ON)
file(MAKE_DIRECTORY ${prefix}/include)
add_library(BZip2::BZip2 STATIC IMPORTED GLOBAL)
# bzlib.h declares the functions themselves unless told BZ_IMPORT (then pointers to a DLL's).
set_target_properties(BZip2::BZip2 PROPERTIES IMPORTED_LOCATION ${archive}
                                              INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
add_dependencies(BZip2::BZip2 bzip2-build)
set(BZip2_FOUND TRUE)
