# libosmium and what it reads with, for a cross build. libosmium and protozero are header-only,
# so Debian's packages for the build machine serve any target; as with CLI11
# (cross-header-libraries.cmake), only their own folders are copied into the build folder, so
# the build machine's C library headers stay off the include path. zlib is Debian's MinGW-w64
# package (libz-mingw-w64-dev), its archive named so the program does not take its DLL; Expat
# and bzip2 are compiled for the target. Sets what the native build's find calls set.
find_path(RAILSCEN_OSMIUM_HEADERS osmium/osm.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_path(RAILSCEN_PROTOZERO_HEADERS protozero/pbf_reader.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(RAILSCEN_OSMIUM_HEADERS AND RAILSCEN_PROTOZERO_HEADERS)
  set(cross_headers ${CMAKE_BINARY_DIR}/cross-headers)
  file(COPY ${RAILSCEN_OSMIUM_HEADERS}/osmium ${RAILSCEN_PROTOZERO_HEADERS}/protozero
       DESTINATION ${cross_headers})
  set(OSMIUM_INCLUDE ${cross_headers})
  set(PROTOZERO_INCLUDE ${cross_headers})
endif()

# zlib.h is among the target's own headers, which the compiler reads anyway: named again as an
# include folder, it would come before them and upset the C++ library's #include_next.
find_path(RAILSCEN_ZLIB_HEADERS zlib.h)
find_library(RAILSCEN_ZLIB_ARCHIVE NAMES libz.a)
if(RAILSCEN_ZLIB_HEADERS AND RAILSCEN_ZLIB_ARCHIVE)
  add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
  set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${RAILSCEN_ZLIB_ARCHIVE})
  set(ZLIB_FOUND TRUE)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/cross-expat.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/cross-bzip2.cmake)
find_package(Threads QUIET)
