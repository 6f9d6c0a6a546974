# The rasterizer is on the hot path of every frame: its sources are optimised
# even in debug builds. The sanitizer flags still come from plox_options.
target_compile_options(${target} PRIVATE -O2)
