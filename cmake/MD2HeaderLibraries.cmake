# Header-only libraries from Debian as imported interface targets. Each
# target's include folder holds that library's headers and nothing else: a
# folder of the build tree with links to the installed headers, so that the
# cross build never sees the host's /usr/include.
#
#   md2_header_library(<target> <Debian package> <installed header or folder>...)
#
# Each path is linked by its own name into the target's folder, so that
# /usr/include/CLI is included as <CLI/CLI.hpp> and /usr/include/tiny_gltf.h
# as <tiny_gltf.h>.
function(md2_header_library target package)
  if(TARGET ${target})
    return()
  endif()
  set(folder ${PROJECT_BINARY_DIR}/header-libraries/${target})
  file(MAKE_DIRECTORY ${folder})
  foreach(installed ${ARGN})
    if(NOT EXISTS ${installed})
      message(FATAL_ERROR "${installed} not found: install the Debian package ${package}")
    endif()
    get_filename_component(name ${installed} NAME)
    file(CREATE_LINK ${installed} ${folder}/${name} SYMBOLIC)
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  # As system headers: their own warnings are theirs.
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${folder}
                                             INTERFACE_INCLUDE_DIRECTORIES ${folder})
endfunction()

md2_header_library(cli11 libcli11-dev /usr/include/CLI)
md2_header_library(nlohmann_json nlohmann-json3-dev /usr/include/nlohmann)
md2_header_library(stb_write libstb-dev /usr/include/stb/stb_image_write.h)
md2_header_library(tinygltf libtinygltf-dev /usr/include/tiny_gltf.h)
# tiny_gltf.h includes <nlohmann/json.hpp>; its image coders stay off, since
# the images it carries are PNG bytes encoded by us.
set_property(TARGET tinygltf PROPERTY INTERFACE_LINK_LIBRARIES nlohmann_json)
set_property(TARGET tinygltf PROPERTY INTERFACE_COMPILE_DEFINITIONS
             TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE TINYGLTF_NO_EXTERNAL_IMAGE)
