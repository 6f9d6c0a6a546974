# The game program itself: its tests start it as a separate process on the sample data.
if(TARGET game)
  add_dependencies(${name} game)
  target_compile_definitions(${name} PRIVATE PLOX_GAME_PROGRAM="$<TARGET_FILE:game>")
endif()
# The riddle chest's tests spell the sample data's own answers.
if(name STREQUAL "test_game_app")
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/sampledata/minigames/RiddleData.cpp)
endif()
# The camp's player run plays the first part of the camp's stage of the story test, with the
# story's checks of the partial repaint and the log; the in-game menu's test closes a location's messages and
# trophies as the story does.
if(name STREQUAL "test_game_app")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/story/CampStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/MinigameStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/RepaintCheck.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/StoryLog.cpp)
endif()
# The screens of locations G to L that a player reaches by playing are played to by their stages.
if(name STREQUAL "test_game_app")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/story/LocationGStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/LocationHStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/LocationIStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/LocationJStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/LocationKStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/LocationLStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/TwoMatchingStage.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/story/RiddleStage.cpp)
endif()
# Another program on the game's display: opens, moves and closes windows (SDL and plain Xlib),
# asks a window to close and says which window has the focus, for the tests that run the game
# beside other programs on a private X display.
if(name STREQUAL "test_game_app")
  add_executable(plox_other_client ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/helpers/OtherClient.cpp)
  target_link_libraries(plox_other_client PRIVATE SDL2::SDL2 X11::X11)
  target_include_directories(plox_other_client PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  add_dependencies(${name} plox_other_client)
  target_compile_definitions(${name} PRIVATE PLOX_OTHER_CLIENT="$<TARGET_FILE:plox_other_client>")
endif()
# The game beside other programs runs the optimised program beside a busy loop on every core: that
# case runs alone, so the timed cases of the other programs do not run beside its busy loops.
if(name STREQUAL "test_game_app")
  set(alone_cases "Builds/GameBesideOtherPrograms.*/TheOptimisedBuild")
endif()
