# Finds every system library the project uses (installed by scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization wserialization)
find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(TREMOR REQUIRED IMPORTED_TARGET vorbisidec)
# The window's pixels go to the X server through shared memory of the platform layer's own.
pkg_check_modules(X11SHM REQUIRED IMPORTED_TARGET x11 xext)

# Boost is a system include so its headers never trip our warning flags.
add_library(plox_boost INTERFACE)
target_include_directories(plox_boost SYSTEM INTERFACE ${Boost_INCLUDE_DIRS})
target_link_libraries(plox_boost INTERFACE Boost::serialization Boost::wserialization)
target_compile_definitions(plox_boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS)

# Everything only the platform layer may touch directly.
add_library(plox_third_party_platform INTERFACE)
target_link_libraries(plox_third_party_platform INTERFACE
  SDL2::SDL2 Freetype::Freetype Fontconfig::Fontconfig
  PkgConfig::MPG123 PkgConfig::OPENJP2 PkgConfig::TREMOR PkgConfig::X11SHM
  Threads::Threads ${CMAKE_DL_LIBS})

if(PLOX_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PLOX_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
