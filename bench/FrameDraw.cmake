# The frame is the tests' reference scene, drawn by the same code.
target_sources(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/framework/graphics/ReferenceScene.cpp)
target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/framework/graphics)
