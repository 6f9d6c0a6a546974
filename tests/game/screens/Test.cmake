# The game screen and location fixtures of the game core's tests serve the overlay and HUD tests too.
if(name STREQUAL "test_game_screens")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/core/ScreenTestSupport.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/core/HintTestSupport.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/game/core/LocationTestSupport.cpp)
endif()
