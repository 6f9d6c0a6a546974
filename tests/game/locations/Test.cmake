# The camp runs on the generated sample data inside the real game application, as the game
# application's own sample-location test does.
if(name STREQUAL "test_game_locations" AND TARGET plox_gameapp)
  target_link_libraries(${name} PRIVATE plox_gameapp)
  # The pictures a frame draws, as the screens' layout check reads them.
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/game/app/ScreenLayout.cpp)
  if(TARGET sample_data)
    add_dependencies(${name} sample_data)
  endif()
endif()
