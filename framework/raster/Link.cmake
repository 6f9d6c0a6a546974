# The rasterizer is on the hot path of every frame: its sources are optimised
# even in debug builds. The sanitizer flags still come from plox_options.
target_compile_options(${target} PRIVATE -O2)
# The eight-pixel span forms are built for AVX2 (the sixteen-pixel one for
# AVX-512) and chosen at run time only on processors that have them
# (RasterSimd.h); the rest stays baseline x86-64.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/framework/raster/RasterSimdAvx2.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-mavx2")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/framework/raster/RasterSimdAvx512.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-mavx512f;-mavx512bw")
endif()
