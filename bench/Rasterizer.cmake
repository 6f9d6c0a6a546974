# The peer: pixman draws the same transformed picture in the same run.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_${name} PRIVATE PkgConfig::PIXMAN)
