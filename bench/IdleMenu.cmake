# The menu is reached on the generated sample data.
target_compile_definitions(bench_IdleMenu PRIVATE PLOX_SAMPLE_DATA="${PROJECT_BINARY_DIR}/sampledata")
add_dependencies(bench_IdleMenu sample_data)
