# The game program itself: its tests start it as a separate process on the sample data.
if(TARGET game)
  add_dependencies(${name} game)
  target_compile_definitions(${name} PRIVATE PLOX_GAME_PROGRAM="$<TARGET_FILE:game>")
endif()
