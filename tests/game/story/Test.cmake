# The story is played on the generated sample data inside the real game application; the riddle
# chests' answers are spelled as the sample data writes them.
if(name STREQUAL "test_game_story")
  if(TARGET sample_data)
    add_dependencies(${name} sample_data)
  endif()
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/sampledata/minigames/RiddleData.cpp
                                 ${PROJECT_SOURCE_DIR}/tests/game/app/ScreenLayout.cpp)
endif()
# The recorded story is played by the game program itself as well.
if(name STREQUAL "test_game_story" AND TARGET game)
  add_dependencies(${name} game)
  target_compile_definitions(${name} PRIVATE PLOX_GAME_PROGRAM="$<TARGET_FILE:game>")
endif()
