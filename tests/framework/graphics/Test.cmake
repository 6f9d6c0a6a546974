# The value types' archive tests write through the save archive pair.
target_link_libraries(${name} PRIVATE plox_archive_whole)
