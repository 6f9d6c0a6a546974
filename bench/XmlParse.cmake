# The XML benchmark compares our reader with expat on the same file.
find_package(EXPAT REQUIRED)
target_link_libraries(bench_${name} PRIVATE EXPAT::EXPAT)
