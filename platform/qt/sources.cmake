target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/placeholder.cpp)
target_sources(platform_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/placeholder_entry.cpp)
