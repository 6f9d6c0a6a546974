# Common compile settings and the per-folder library helper.

add_library(plox_options INTERFACE)
target_include_directories(plox_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(plox_options INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12's flow warnings misfire on inlined standard-library code at -O2/-O3
  # (std::optional, string and vector copies); optimised builds leave them out.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release,RelWithDebInfo>>:-Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict -Wno-array-bounds>
  # Floating-point steps are exact as written: no fused multiply-add contraction.
  -ffp-contract=off)
target_link_libraries(plox_options INTERFACE plox_boost Threads::Threads)
if(PLOX_WERROR)
  target_compile_options(plox_options INTERFACE -Werror)
endif()
if(PLOX_SANITIZE AND PLOX_TSAN)
  message(FATAL_ERROR "PLOX_SANITIZE and PLOX_TSAN cannot be combined: use two build folders")
endif()
if(PLOX_TSAN)
  target_compile_options(plox_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(plox_options INTERFACE -fsanitize=thread)
endif()
if(PLOX_SANITIZE)
  target_compile_options(plox_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(plox_options INTERFACE -fsanitize=address,undefined)
endif()

# plox_library(<target> <folder> [DEPS ...] [PRIVATE_DEPS ...] [WHOLE_ARCHIVE] [RECURSE])
# One static library per source folder, from every .cpp in it (and in its
# subfolders with RECURSE, for folders such as game/minigames that keep one
# subfolder per minigame). DEPS are the project folders it includes (their
# headers reach its users); PRIVATE_DEPS are third-party libraries only this
# folder may include: they are linked, but their headers reach no one else. A folder with no
# sources yet becomes an interface library so dependents link unchanged.
# WHOLE_ARCHIVE keeps translation units that only register themselves through
# static objects (named callbacks, archive exports) from being dropped.
if(PLOX_BUILD_FUZZ)
  # Coverage instrumentation for every library the fuzz targets link.
  target_compile_options(plox_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(plox_options INTERFACE -fsanitize=address,undefined)
endif()

# plox_resolve_deps(<out-var> <targets...>) maps each whole-archive library to
# the wrapper that links it whole.
function(plox_resolve_deps out)
  get_property(whole GLOBAL PROPERTY PLOX_WHOLE_ARCHIVES)
  set(result)
  foreach(dep ${ARGN})
    if(dep IN_LIST whole)
      list(APPEND result ${dep}_whole)
    else()
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(plox_library target folder)
  cmake_parse_arguments(ARG "WHOLE_ARCHIVE;RECURSE" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  plox_resolve_deps(ARG_DEPS ${ARG_DEPS})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC plox_options ${ARG_DEPS})
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/Link.cmake)
      include(${PROJECT_SOURCE_DIR}/${folder}/Link.cmake)
    endif()
    if(ARG_WHOLE_ARCHIVE)
      add_library(${target}_whole INTERFACE)
      target_link_libraries(${target}_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
      set_property(GLOBAL APPEND PROPERTY PLOX_WHOLE_ARCHIVES ${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE plox_options ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY PLOX_LIBRARIES ${target})
endfunction()
