# OpenGL from OSMesa, and GDI fonts for FontBmp over fontconfig and FreeType,
# for the programs that draw without a window system (offscreen/ makes their
# contexts).
find_package(PkgConfig REQUIRED)
pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
pkg_check_modules(GLYPHS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
find_library(MD2_GLU_STATIC NAMES libGLU.a REQUIRED)

add_library(platform_offscreen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/gdi_fonts.cpp)
target_link_libraries(platform_offscreen PUBLIC platform_base ${MD2_GLU_STATIC} PkgConfig::OSMESA
                      PRIVATE PkgConfig::GLYPHS)
