# Resources of the executable: the embedded .res and the template parsers.
target_sources(platform_base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/res_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/res_image.h
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_reader.h
  ${CMAKE_CURRENT_LIST_DIR}/templates.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accelerator_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_group.cpp)
