# Interface targets that hide the difference between the two targets:
#   win32api        - Win32, GDI, WGL, common dialogs, the shell's dropped
#                     files, OpenGL 1.1 and GLU
#   win32offscreen  - what a program that draws without a window system links
#                     instead (md2_offscreen_program): Win32 files and
#                     resources and OpenGL with no libGL, over OSMesa on Linux;
#                     on Windows the same system libraries as win32api
#   gui_entry       - what a GUI executable links for its WinMain entry point

add_library(win32api INTERFACE)
add_library(win32offscreen INTERFACE)
add_library(gui_entry INTERFACE)

if(WIN32)
  target_link_libraries(win32api INTERFACE comdlg32 shell32 user32 gdi32 opengl32 glu32)
  target_link_libraries(win32offscreen INTERFACE user32 gdi32 opengl32 glu32)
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
  # platform_offscreen: OSMesa and a static GLU, no Qt and no libGL.
  target_link_libraries(win32offscreen INTERFACE platform_offscreen)
  target_link_libraries(gui_entry INTERFACE platform_entry)
endif()

# The host calls of the graphics library for the program being linked: the
# whole layer (win32api) unless the program draws off-screen.
set(MD2_HOST_CALLS $<IF:$<BOOL:$<TARGET_PROPERTY:MD2_OFFSCREEN>>,win32offscreen,win32api>)

# md2_offscreen_program(<target>)
# The executable draws without a window system: the library's Win32 and
# OpenGL calls come from win32offscreen, so that no Qt and no libGL enter the
# process (OSMesa exports the gl* entry points itself; two sets of them in one
# process would take each other's calls).
function(md2_offscreen_program target)
  set_target_properties(${target} PROPERTIES MD2_OFFSCREEN ON)
  target_link_libraries(${target} PRIVATE win32offscreen)
endfunction()

# md2_add_subfolders()
# Adds every subfolder of the current source folder that has a CMakeLists.txt,
# so that a new suite, tool or benchmark joins by its folder alone.
function(md2_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
