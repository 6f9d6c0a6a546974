# The camp runs on the generated sample data.
target_compile_definitions(bench_CampAtRest PRIVATE PLOX_SAMPLE_DATA="${PROJECT_BINARY_DIR}/sampledata")
add_dependencies(bench_CampAtRest sample_data)
