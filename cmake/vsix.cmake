# The VS Code extension packed as build/packages/railscen-descriptions-VERSION.vsix with
# @vscode/vsce as locked in packaging/vsce, with its dependency (vscode-languageclient, as
# locked in editors/package-lock.json) and the MIT licence (LICENSE) inside. Both are installed by scripts/install-deps; the
# extension is packed with the tests, which check it.
# RAILSCEN_VSIX: AUTO packs it when the npm packages are in place and otherwise says how to get
# them; ON (the dev preset) always packs it, and the build fails, saying what to run, while they
# are missing; OFF never.
set(RAILSCEN_VSIX AUTO CACHE STRING "Pack the VS Code extension (.vsix): AUTO, ON or OFF")
set_property(CACHE RAILSCEN_VSIX PROPERTY STRINGS AUTO ON OFF)
if(NOT RAILSCEN_TESTS OR CMAKE_CROSSCOMPILING OR NOT TARGET railscen OR NOT RAILSCEN_VSIX)
  return()
endif()
find_program(NODE_EXECUTABLE node)
if(NOT NODE_EXECUTABLE)
  return()
endif()
set(vsce ${PROJECT_SOURCE_DIR}/packaging/vsce/node_modules/@vscode/vsce/vsce)
set(modules ${PROJECT_SOURCE_DIR}/editors/node_modules)
if(RAILSCEN_VSIX STREQUAL "AUTO" AND (NOT EXISTS ${vsce} OR NOT EXISTS ${modules}/.package-lock.json))
  message(STATUS "No VS Code extension (.vsix): its npm packages are missing; scripts/install-deps installs them")
  return()
endif()
set(stage ${CMAKE_BINARY_DIR}/vsix)
set(RAILSCEN_VSIX ${CMAKE_BINARY_DIR}/packages/railscen-descriptions-${PROJECT_VERSION}.vsix)
add_custom_command(
  OUTPUT ${RAILSCEN_VSIX}
  COMMAND ${CMAKE_COMMAND} -DFILES=${vsce}|${modules}/.package-lock.json
          -P ${PROJECT_SOURCE_DIR}/cmake/require-npm-packages.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage} ${CMAKE_BINARY_DIR}/packages
  COMMAND ${CMAKE_COMMAND} -E copy ${RAILSCEN_EDITOR_FILES} ${RAILSCEN_EDITORS_DIR}/package.json
          ${PROJECT_SOURCE_DIR}/LICENSE ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${modules} ${stage}/node_modules
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${NODE_EXECUTABLE} ${vsce} package --allow-missing-repository
          --out ${RAILSCEN_VSIX}
  DEPENDS ${RAILSCEN_EDITOR_FILES} ${RAILSCEN_EDITORS_DIR}/package.json ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/editors/package-lock.json
          ${PROJECT_SOURCE_DIR}/packaging/vsce/package-lock.json
  COMMENT "Packing the VS Code extension"
  VERBATIM)
add_custom_target(railscen_vsix ALL DEPENDS ${RAILSCEN_VSIX})
