# Warning flags for the project's own targets, set per target so that the
# third-party sources built beside them (GoogleTest in the cross build) keep
# their own. MD2STAGE_WERROR turns the warnings into errors, as CI builds.
option(MD2STAGE_WERROR "Treat compiler warnings as errors" OFF)

set(MD2_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor)

# md2_apply_warnings(<folder>...): every compiled target defined in the
# folders and the folders below them.
function(md2_apply_warnings)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  foreach(folder ${ARGN})
    md2_collect_targets(${folder} targets)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      target_compile_options(${target} PRIVATE ${MD2_WARNING_FLAGS})
      if(MD2STAGE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
      endif()
    endforeach()
  endforeach()
endfunction()

function(md2_collect_targets folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    # Sources of other projects built here (GoogleTest) keep their own flags.
    string(FIND "${child}/" "${PROJECT_SOURCE_DIR}/" at)
    if(at EQUAL 0)
      md2_collect_targets(${child} child_targets)
      list(APPEND targets ${child_targets})
    endif()
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()
