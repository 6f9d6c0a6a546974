# The start-up runs on the generated sample data.
target_compile_definitions(bench_StartUp PRIVATE PLOX_SAMPLE_DATA="${PROJECT_BINARY_DIR}/sampledata")
add_dependencies(bench_StartUp sample_data)
