#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which vector form the software drawing (the rasterizer's spans, the blit and surface rows) and
// the XML reader's scanners run: the widest the processor has, or a narrower one named by the
// environment setting PLOX_SIMD, read once at the first use, so that a machine with AVX-512 runs
// and measures the forms other machines run. A form the processor cannot run is never chosen:
// asking for one falls back to the best it has, and says so once on standard error.
namespace Plox
{

// Narrowest to widest; each form's processor runs every form before it.
enum class SimdForm
{
    kPlain,  // the one-pixel forms, the reference every other form is compared with
    kSse2,   // four pixels, baseline x86-64
    kAvx2,   // eight pixels (AVX2 with FMA)
    kAvx512, // sixteen pixels where a kernel has such a form (AVX-512 F and BW), else eight
};

inline constexpr const char kSimdFormVariable[] = "PLOX_SIMD";

// "plain", "sse2", "avx2", "avx512" (any case); anything else is no form.
std::optional<SimdForm> ParseSimdForm(std::string_view text);
const char* SimdFormName(SimdForm form);

// The widest form this processor (and its system, which must save the wider registers) runs.
SimdForm ProcessorSimdForm();

// What a setting asks for, on a processor whose widest form is best: the form named, or best when
// the setting is absent (null) or empty. note tells why the choice differs from the setting (an
// unknown text, a form the processor cannot run), and is empty otherwise.
struct SimdFormChoice
{
    SimdForm form = SimdForm::kPlain;
    std::string note;
};
SimdFormChoice ChooseSimdForm(const char* setting, SimdForm best);

// The form chosen from PLOX_SIMD and this processor, once per process (the note, if any, written
// to standard error then).
SimdForm ChosenSimdForm();

} // namespace Plox
