# A program the crash reporter's tests start as a separate process: it crashes
# on purpose. Its symbols are exported so that the report can name its frames.
add_executable(plox_crash_helper ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/helpers/CrashHelper.cpp)
target_link_libraries(plox_crash_helper PRIVATE ${deps})
set_target_properties(plox_crash_helper PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(${name} plox_crash_helper)
target_compile_definitions(${name} PRIVATE PLOX_CRASH_HELPER="$<TARGET_FILE:plox_crash_helper>")
