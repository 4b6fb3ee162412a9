# railscen_cross_source(PACKAGE FILE VARIABLE): where a cross build finds Debian's source of a
# library it compiles for its target. scripts/install-deps --windows unpacks it into
# build-deps/PACKAGE/PACKAGE-VERSION/; VARIABLE is set to the folder there that holds FILE
# (a path inside the source), or to the cache variable RAILSCEN_<PACKAGE>_SOURCE's folder where
# that is given. Without the source it says how to get it and leaves VARIABLE empty.
function(railscen_cross_source package file variable)
  string(TOUPPER "RAILSCEN_${package}_SOURCE" option)
  string(REPLACE "-" "_" option ${option})
  set(${option} "" CACHE PATH
      "${package}'s source for a cross build (default: the one under build-deps/${package})")
  set(root ${${option}})
  if(NOT root)
    file(GLOB candidates LIST_DIRECTORIES true
         ${PROJECT_SOURCE_DIR}/build-deps/${package}/${package}-*)
    foreach(candidate IN LISTS candidates)
      if(EXISTS ${candidate}/${file})
        set(root ${candidate})
      endif()
    endforeach()
  endif()
  if(NOT root OR NOT EXISTS ${root}/${file})
    message(STATUS
            "No ${package} source for the cross build: scripts/install-deps --windows fetches it")
    set(${variable} "" PARENT_SCOPE)
    return()
  endif()
  cmake_path(GET file PARENT_PATH inside)
  cmake_path(APPEND root ${inside} OUTPUT_VARIABLE folder)
  cmake_path(NORMAL_PATH folder)
  string(REGEX REPLACE "/$" "" folder "${folder}")
  message(STATUS "${package} for the target, from ${folder}")
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()
