# The resource id tables are generated at build time from ResourceIds.txt. The
# generated headers live in the build tree under generated/, which every user of
# plox_game_resources gets as an include directory ("game/resources/ResourceGlobals.h").
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(plox_resource_generated ${PROJECT_BINARY_DIR}/generated/game/resources)
set(plox_resource_generator ${PROJECT_SOURCE_DIR}/tools/resourcetables/GenerateResourceTables.py)
set(plox_resource_ids ${PROJECT_SOURCE_DIR}/game/resources/ResourceIds.txt)
add_custom_command(
  OUTPUT
    ${plox_resource_generated}/ResourceGlobals.h
    ${plox_resource_generated}/ResourceGroups.h
    ${plox_resource_generated}/ResourceTablesData.cpp
  COMMAND Python3::Interpreter ${plox_resource_generator} ${plox_resource_ids} ${plox_resource_generated}
  DEPENDS ${plox_resource_generator} ${plox_resource_ids}
  COMMENT "Generating the resource id tables"
  VERBATIM)
target_sources(${target} PRIVATE
  ${plox_resource_generated}/ResourceGlobals.h
  ${plox_resource_generated}/ResourceGroups.h
  ${plox_resource_generated}/ResourceTablesData.cpp)
target_include_directories(${target} PUBLIC ${PROJECT_BINARY_DIR}/generated)
