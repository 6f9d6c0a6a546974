#pragma once

// Names, in the context every run of a paired program prints, the vector form its kernels ran
// (PLOX_SIMD and the processor choose it), so that a table of figures says which form it measured.
#include "framework/base/SimdForm.h"

#include <benchmark/benchmark.h>

namespace BenchSimd
{

inline const int kFormNamed =
    (benchmark::AddCustomContext("simd_form", Plox::SimdFormName(Plox::ChosenSimdForm())), 0);

} // namespace BenchSimd
