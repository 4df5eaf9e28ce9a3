# Debian packages from the install components (cpack -G DEB, run by
# scripts/package in a build configured with CMAKE_INSTALL_PREFIX=/usr, so
# that the library's folder is Debian's multiarch one):
#   md2stage      the programs and their desktop integration
#   md2stage-dev  the ondo library for other CMake projects
# The library dependencies come from dpkg-shlibdeps. There are no maintainer
# scripts: the triggers of shared-mime-info, desktop-file-utils,
# hicolor-icon-theme and man-db update their databases when files appear in,
# or leave, the folders they watch.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME md2stage)
set(CPACK_PACKAGE_VENDOR "md2stage maintainers")
set(CPACK_PACKAGE_CONTACT "md2stage maintainers <maintainers@md2stage.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders 0755 and files 0644 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME md2stage)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION graphics)
# The overlay asks for Arial, which fontconfig maps to Liberation Sans.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS fonts-liberation)
set(md2_runtime_description [[viewer for animated MD2 models
md2stage shows an animated model in the MD2 format (Quake II, ident IDP2)
and, optionally, a weapon that plays the same frames, each with its skin, on
a translucent textured floor that mirrors them and carries the model's
shadow, with fog, two lights and a text overlay. It is driven from a menu
bar and single-key shortcuts, and registers the MIME type model/x-md2.]])
if(TARGET md2stage-cli)
  string(APPEND md2_runtime_description [[

.
md2stage-cli inspects models and skins, converts models with their
animations, weapon and skins to glTF 2.0, and renders pictures without a
display.]])
endif()
if(TARGET md2stage-thumbnailer)
  string(APPEND md2_runtime_description [[

.
md2stage-thumbnailer shows MD2 files as pictures in file managers.]])
endif()
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION ${md2_runtime_description})

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME md2stage-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# What md2stageConfig.cmake looks for, and a consumer links.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev, libgl-dev, libglu1-mesa-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [[MD2 model library of md2stage (development files)
ondo is the static C++17 library under the md2stage viewer: byte streams
over files and memory, PCX and BMP decoding with OpenGL texture upload, MD2
model loading with normals and named animation sequences, frame
interpolation, immediate-mode drawing and bitmap fonts.
.
This package holds the headers, the static archives and the CMake package
(find_package(md2stage), target md2stage::ondo).]])

include(CPack)
