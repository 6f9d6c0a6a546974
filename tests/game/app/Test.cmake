# The game program itself: its tests start it as a separate process on the sample data.
if(TARGET game)
  add_dependencies(${name} game)
  target_compile_definitions(${name} PRIVATE PLOX_GAME_PROGRAM="$<TARGET_FILE:game>")
endif()
# The riddle chest's tests spell the sample data's own answers.
if(name STREQUAL "test_game_app")
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/sampledata/minigames/RiddleData.cpp)
endif()
# The camp's player run plays the first part of the camp's stage of the story test; the in-game
# menu's test closes a location's messages and trophies as the story does.
if(name STREQUAL "test_game_app")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/story/CampStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/MinigameStage.cpp)
endif()
