# The minigame screens are tested with the game core's screen fixtures and the HUD's own, on the
# sample data's own minigame files.
if(name STREQUAL "test_game_minigames")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/game/core/ScreenTestSupport.cpp
                                 ${PROJECT_SOURCE_DIR}/tools/sampledata/minigames/SlidersData.cpp
                                 ${PROJECT_SOURCE_DIR}/tools/sampledata/minigames/PipesData.cpp
                                 ${PROJECT_SOURCE_DIR}/tools/sampledata/SamplePictures.cpp
                                 ${PROJECT_SOURCE_DIR}/tools/sampledata/minigames/MelodyData.cpp)
endif()
