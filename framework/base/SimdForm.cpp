/*
 * Decides which SIMD form the program runs: the widest one the processor supports, unless an
 * environment variable asks for another. ChosenSimdForm joins the steps, passing the variable and
 * the detected form to ChooseSimdForm, which returns a form and possibly a note for the user.
 */
#include "framework/base/SimdForm.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace Plox
{
namespace
{

// Indexed by the value of SimdForm, so the order must match the enum. The names must be lower
// case, because ParseSimdForm lowers only its input.
constexpr const char* kNames[] = {"plain", "sse2", "avx2", "avx512"};

} // namespace

std::optional<SimdForm> ParseSimdForm(std::string_view text)
{
    for (int i = 0; i < 4; ++i)
    {
        const std::string_view name = kNames[i];
        if (text.size() != name.size())
        {
            continue;
        }
        bool same = true;
        for (std::size_t k = 0; k < text.size() && same; ++k)
        {
            // The cast matters: tolower is undefined for negative char values.
            same = std::tolower(static_cast<unsigned char>(text[k])) == name[k];
        }
        if (same)
        {
            return static_cast<SimdForm>(i);
        }
    }
    return std::nullopt;
}

const char* SimdFormName(SimdForm form)
{
    return kNames[static_cast<int>(form)];
}

SimdForm ProcessorSimdForm()
{
#if defined(__x86_64__) || defined(__i386__)
    // The compiler's check covers the system's side too (the wider registers saved on a switch).
    static const SimdForm best = []
    {
        __builtin_cpu_init();
        // The eight-pixel forms use the fused multiply-add that every processor with AVX2 has
        // beside it; it is asked for all the same.
        const bool avx2 = __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
        if (avx2 && __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0)
        {
            return SimdForm::kAvx512;
        }
        if (avx2)
        {
            return SimdForm::kAvx2;
        }
#if defined(__SSE2__)
        return SimdForm::kSse2;
#else
        return SimdForm::kPlain;
#endif
    }();
    return best;
#else
    return SimdForm::kPlain;
#endif
}

SimdFormChoice ChooseSimdForm(const char* setting, SimdForm best)
{
    if (setting == nullptr || *setting == '\0')
    {
        return {best, {}};
    }
    const std::optional<SimdForm> asked = ParseSimdForm(setting);
    if (!asked)
    {
        return {best, std::string(kSimdFormVariable) + "=" + setting + " names no form (plain, sse2, avx2, avx512): " +
                          SimdFormName(best) + " runs"};
    }
    // This relies on the enum running from narrow to wide. Asking for "avx2" where the best is
    // sse2 gives sse2 and a note; asking for "plain" there is granted.
    if (*asked > best)
    {
        return {best, std::string(kSimdFormVariable) + "=" + setting + ": this processor runs no wider than " +
                          SimdFormName(best) + ", which runs"};
    }
    return {*asked, {}};
}

SimdForm ChosenSimdForm()
{
    // Worked out once, on the first call, so a note is printed at most once and later changes to
    // the variable have no effect.
    static const SimdForm chosen = []
    {
        const SimdFormChoice choice = ChooseSimdForm(std::getenv(kSimdFormVariable), ProcessorSimdForm());
        if (!choice.note.empty())
        {
            std::fprintf(stderr, "%s\n", choice.note.c_str());
        }
        return choice.form;
    }();
    return chosen;
}

} // namespace Plox
