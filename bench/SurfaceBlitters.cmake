# The peer: pixman does the same fills, copies, rotations and stretches in the same run.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_${name} PRIVATE PkgConfig::PIXMAN)
