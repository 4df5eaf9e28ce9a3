# Off-screen OpenGL over OSMesa, and GDI fonts for FontBmp over fontconfig and FreeType.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
pkg_check_modules(GLYPHS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
find_library(MD2_GLU_STATIC NAMES libGLU.a REQUIRED)

add_library(platform_offscreen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/offscreen_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_fonts.cpp)
target_include_directories(platform_offscreen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_offscreen PUBLIC platform_base ${MD2_GLU_STATIC} PkgConfig::OSMESA
                      PRIVATE PkgConfig::GLYPHS)
