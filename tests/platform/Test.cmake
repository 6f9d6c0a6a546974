# A small program the settings-store tests start as a separate process, to show
# that what one process writes another one reads.
add_executable(plox_registry_helper ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/helpers/RegistryHelper.cpp)
target_link_libraries(plox_registry_helper PRIVATE plox_platform)
add_dependencies(${name} plox_registry_helper)
target_compile_definitions(${name} PRIVATE PLOX_REGISTRY_HELPER="$<TARGET_FILE:plox_registry_helper>")

# A program that shows one message box, for the opt-in real-window test.
add_executable(plox_message_box_helper ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/helpers/MessageBoxHelper.cpp)
target_link_libraries(plox_message_box_helper PRIVATE plox_platform)
add_dependencies(${name} plox_message_box_helper)
target_compile_definitions(${name} PRIVATE PLOX_MESSAGE_BOX_HELPER="$<TARGET_FILE:plox_message_box_helper>")
