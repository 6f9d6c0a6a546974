# The locations are entered on the generated sample data.
target_compile_definitions(bench_EnterLocation PRIVATE PLOX_SAMPLE_DATA="${PROJECT_BINARY_DIR}/sampledata")
add_dependencies(bench_EnterLocation sample_data)
