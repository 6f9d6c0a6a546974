# The game screen fixture of the game core's tests serves the overlay and HUD tests too.
if(name STREQUAL "test_game_screens")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/core/ScreenTestSupport.cpp)
endif()
