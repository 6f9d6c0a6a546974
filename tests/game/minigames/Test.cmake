# The minigame screens are tested with the game core's screen fixtures and the HUD's own.
if(name STREQUAL "test_game_minigames")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/core/ScreenTestSupport.cpp)
endif()
