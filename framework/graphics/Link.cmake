# The blit row kernels run for every pixel of a software draw: optimised even
# in debug builds (the sanitizer flags still come from plox_options). The
# eight-pixel forms are built for AVX2 and FMA (the sixteen-pixel one for AVX-512) and
# chosen at run time only on processors that have them (BlitRows.h); the rest
# stays baseline x86-64.
set_source_files_properties(
  ${PROJECT_SOURCE_DIR}/framework/graphics/BlitRows.cpp
  ${PROJECT_SOURCE_DIR}/framework/graphics/BlitRowsSse2.cpp
  ${PROJECT_SOURCE_DIR}/framework/graphics/SurfaceRowsSse2.cpp
  TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-O2")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/framework/graphics/BlitRowsAvx2.cpp
    ${PROJECT_SOURCE_DIR}/framework/graphics/SurfaceRowsAvx2.cpp
    TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-O2;-mavx2;-mfma")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/framework/graphics/BlitRowsAvx512.cpp
    TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-O2;-mavx512f;-mavx512bw")
endif()
