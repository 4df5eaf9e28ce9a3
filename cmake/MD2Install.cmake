# What `cmake --install` puts in a prefix, in two components:
#   Runtime      bin/md2stage, md2stage-cli and md2stage-thumbnailer; off
#                Windows also the desktop integration: menu entry, MIME type,
#                thumbnailer entry, icons, AppStream data, man pages, copyright
#   Development  the ondo library: headers in include/ondo (the layer's
#                in include/ondo/platform), the static
#                archives, and the CMake package md2stage (md2stage::ondo)
# cmake/MD2Package.cmake makes Debian packages of the two.
include(CMakePackageConfigHelpers)

set(MD2_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(MD2_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/md2stage)
# The AppStream id is the home page's domain reversed, and the release date
# that of the changelog's first entry.
set(MD2_APPSTREAM_ID org.example.md2stage)
set(MD2_RELEASE_DATE 2026-12-21)

# md2_strip_like_debian(<component> <target> <destination> <strip options>...)
# With --strip (as CPack installs), strips the installed file of <target> a
# second time as Debian's dh_strip does: CMake's strip keeps the .comment and
# .note sections of programs and leaves archives as they are.
function(md2_strip_like_debian component target destination)
  if(WIN32 OR NOT CMAKE_STRIP)
    return()
  endif()
  string(JOIN " " options ${ARGN})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" ${options}
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
endfunction()

# ---- Programs ----
foreach(program md2stage md2stage-cli md2stage-thumbnailer)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    md2_strip_like_debian(Runtime ${program} ${CMAKE_INSTALL_BINDIR} --remove-section=.comment --remove-section=.note)
  endif()
endforeach()
# The drawing of md2stage-cli's render and of the thumbnail, in programs of
# their own off Windows (render/DrawingProgram.h).
foreach(program md2stage-render md2stage-draw-thumbnail)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/md2stage COMPONENT Runtime)
    md2_strip_like_debian(Runtime ${program} ${CMAKE_INSTALL_LIBEXECDIR}/md2stage --remove-section=.comment
                          --remove-section=.note)
  endif()
endforeach()

# ---- The ondo library ----
# Every target that ondo links must be in the export set (or be an imported
# target that md2stageConfig.cmake finds), since a static archive hands its
# dependencies on to whoever links it.
set(ondo_export_targets ondo win32api)
if(NOT WIN32)
  list(APPEND ondo_export_targets platform platform_base)
  # Installed among other libraries, the layer's archives carry the project's name.
  set_target_properties(platform PROPERTIES OUTPUT_NAME md2stage-platform)
  set_target_properties(platform_base PROPERTIES OUTPUT_NAME md2stage-platform-base)
  set(MD2_PACKAGE_NEEDS_LAYER TRUE)
else()
  set(MD2_PACKAGE_NEEDS_LAYER FALSE)
endif()
install(TARGETS ${ondo_export_targets} EXPORT md2stageTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
foreach(archive ondo platform platform_base)
  if(TARGET ${archive})
    md2_strip_like_debian(Development ${archive} ${CMAKE_INSTALL_LIBDIR} --strip-debug --remove-section=.comment
                          --remove-section=.note --enable-deterministic-archives)
  endif()
endforeach()

# The library's headers keep their folders (#include "ondo/md2/MD2Model.h").
get_target_property(ondo_sources ondo SOURCES)
foreach(source IN LISTS ondo_sources)
  if(source MATCHES "\\.h$")
    file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${source} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder} COMPONENT Development)
  endif()
endforeach()
if(NOT WIN32)
  # The layer's <windows.h> and the headers it includes.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ondo/platform COMPONENT Development)
endif()

install(EXPORT md2stageTargets NAMESPACE md2stage:: DESTINATION ${MD2_CMAKE_PACKAGE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/md2stageConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/md2stageConfig.cmake
                              INSTALL_DESTINATION ${MD2_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/md2stageConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/md2stageConfig.cmake ${PROJECT_BINARY_DIR}/md2stageConfigVersion.cmake
        DESTINATION ${MD2_CMAKE_PACKAGE_DIR} COMPONENT Development)

# ---- Copyright and changelog, in each package's documentation folder ----
# Debian's form: the changelog compressed as gzip -9n makes it (no name or
# time stamp in the header, so the bytes do not change from build to build).
set(changelog ${MD2_PACKAGING_DIR}/debian/changelog)
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^md2stage \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not begin with version ${PROJECT_VERSION}")
endif()
find_program(MD2_GZIP gzip REQUIRED)
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                   COMMAND ${MD2_GZIP} -9nc ${changelog} > ${changelog_gz}
                   DEPENDS ${changelog}
                   COMMENT "Compressing the changelog")
add_custom_target(md2stage_changelog ALL DEPENDS ${changelog_gz})
foreach(component_package Runtime:md2stage Development:md2stage-dev)
  string(REPLACE ":" ";" component_package ${component_package})
  list(GET component_package 0 component)
  list(GET component_package 1 package)
  install(FILES ${MD2_PACKAGING_DIR}/debian/copyright ${changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

if(WIN32)
  return()
endif()

# ---- Desktop integration ----
install(FILES ${MD2_PACKAGING_DIR}/linux/md2stage.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES ${MD2_PACKAGING_DIR}/linux/md2stage.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT Runtime)
if(TARGET md2stage-thumbnailer)
  install(FILES ${MD2_PACKAGING_DIR}/linux/md2stage.thumbnailer
          DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers COMPONENT Runtime)
endif()
configure_file(${MD2_PACKAGING_DIR}/linux/md2stage.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/md2stage.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/md2stage.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)

# Icons for the hicolor theme, drawn by the asset generator (tools/assets).
# Without libpng (or scdoc for the man pages below) the build goes on without
# them; scripts/package installs both.
if(TARGET md2icons)
  set(icon_files "")
  foreach(size 16 32 48 64 128 256)
    set(icon ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/md2stage.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
                       COMMAND md2icons ${size} ${icon}
                       DEPENDS md2icons
                       COMMENT "Drawing the ${size} x ${size} icon")
    list(APPEND icon_files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT Runtime)
  endforeach()
  add_custom_target(md2stage_icons ALL DEPENDS ${icon_files})
else()
  message(WARNING "No libpng (Debian libpng-dev): the icons are not installed")
endif()

# Man pages, written for scdoc (Debian scdoc), installed compressed.
find_program(MD2_SCDOC scdoc)
if(MD2_SCDOC)
  set(man_pages md2stage)
  foreach(program md2stage-cli md2stage-thumbnailer)
    if(TARGET ${program})
      list(APPEND man_pages ${program})
    endif()
  endforeach()
  set(man_files "")
  foreach(page IN LISTS man_pages)
    set(source ${MD2_PACKAGING_DIR}/man/${page}.1.scd)
    set(roff ${PROJECT_BINARY_DIR}/packaging/man/${page}.1)
    add_custom_command(OUTPUT ${roff}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/man
                       COMMAND ${MD2_SCDOC} < ${source} > ${roff}
                       COMMAND ${MD2_GZIP} -9nf ${roff}
                       DEPENDS ${source}
                       COMMENT "Writing the man page ${page}(1)")
    list(APPEND man_files ${roff}.gz)
  endforeach()
  add_custom_target(md2stage_man_pages ALL DEPENDS ${man_files})
  install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
else()
  message(WARNING "No scdoc (Debian scdoc): the man pages are not installed")
endif()

include(MD2Package)
