# Interface targets that hide the difference between the two targets:
#   win32api  - Win32, GDI, WGL, common dialogs, the shell's dropped files,
#               OpenGL 1.1 and GLU
#   gui_entry - what a GUI executable links for its WinMain entry point

add_library(win32api INTERFACE)
add_library(gui_entry INTERFACE)

if(WIN32)
  target_link_libraries(win32api INTERFACE comdlg32 shell32 user32 gdi32 opengl32 glu32)
  target_link_options(gui_entry INTERFACE -mwindows)
  # windows.h's min/max macros would break std::min/std::max; the layer has none.
  add_compile_definitions(NOMINMAX)
  # Every executable carries its C++ runtime, so it needs no MinGW DLL beside it.
  add_link_options(-static -static-libgcc -static-libstdc++)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Float arithmetic in SSE registers, rounded to 32 bits at every step as on
    # x86-64; the x87 default keeps excess precision, so that accumulated frame
    # positions drift from their float values. Windows calls back (window and
    # dialog procedures) with a 4-byte aligned stack, hence -mstackrealign.
    # msvcrt's malloc aligns to 8 bytes, while GCC takes plain new to give 16:
    # -faligned-new=8 sends types of 16-byte alignment (__m128 members) to the
    # aligned operator new, so SSE instructions find them aligned.
    add_compile_options(-msse2 -mfpmath=sse -mstackrealign $<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)
  endif()
else()
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  # The layer's targets (platform, platform_entry) are defined in platform/.
  target_link_libraries(win32api INTERFACE platform OpenGL::GL OpenGL::GLU)
  target_link_libraries(gui_entry INTERFACE platform_entry)
endif()
