# Imported targets for the header-only libraries taken from Debian. Each
# brings only its own include folder, so that the cross build, which must
# never see all of /usr/include, can use it as well:
#   stb_image - stb_image.h of libstb-dev (the implementation is compiled in
#               ondo/textures/StbImageLoader.cpp)

find_path(MD2_STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT MD2_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image.h not found in /usr/include/stb (Debian package libstb-dev)")
endif()
add_library(stb_image INTERFACE IMPORTED)
set_target_properties(stb_image PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MD2_STB_INCLUDE_DIR})

# Compile options of the one source that holds stb_image's implementation.
# The JPEG bit reader of stb_image 2.27 counts its buffered bits below 0
# when it meets a marker inside a scan, and then shifts the zeros it reads
# past the marker by 32 or more: UndefinedBehaviorSanitizer's shift check
# reports it, though only zero is ever shifted so. That check is left out
# there (GCC 12 leaves it out only as a whole, with the check of what is
# shifted); every other check, and AddressSanitizer, stays.
set(MD2_STB_IMAGE_COMPILE_OPTIONS
    $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=shift-exponent>
    $<$<CXX_COMPILER_ID:GNU>:-fno-sanitize=shift>)

# zlib, for the archive readers' inflate and the fixture writers' deflate:
# Debian's zlib1g-dev, and in the cross build libz-mingw-w64-dev's static
# library, so that the Windows programs need no zlib DLL.
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
