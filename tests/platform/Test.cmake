# A small program the settings-store tests start as a separate process, to show
# that what one process writes another one reads.
add_executable(plox_registry_helper ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/helpers/RegistryHelper.cpp)
target_link_libraries(plox_registry_helper PRIVATE plox_platform)
add_dependencies(${name} plox_registry_helper)
target_compile_definitions(${name} PRIVATE PLOX_REGISTRY_HELPER="$<TARGET_FILE:plox_registry_helper>")
