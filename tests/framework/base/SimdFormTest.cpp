// The PLOX_SIMD setting: which texts name which form, what a processor that cannot run the form
// asked for gets instead, and that an absent or unknown setting leaves the best form chosen.
#include "framework/base/SimdForm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace
{

using Plox::SimdForm;

TEST(SimdFormTest, TextsNameTheForms)
{
    struct Case
    {
        const char* text;
        std::optional<SimdForm> form;
    };
    // Names match whatever their letter case, but only as a whole: a shorter text (avx), a longer
    // one (avx5120), an added hyphen or a space at either end names no form.
    const Case cases[] = {
        {"plain", SimdForm::kPlain},
        {"sse2", SimdForm::kSse2},
        {"avx2", SimdForm::kAvx2},
        {"avx512", SimdForm::kAvx512},
        {"AVX2", SimdForm::kAvx2},
        {"Avx512", SimdForm::kAvx512},
        {"", std::nullopt},
        {"avx", std::nullopt},
        {"avx-512", std::nullopt},
        {"avx5120", std::nullopt},
        {" avx2", std::nullopt},
        {"avx2 ", std::nullopt},
        {"scalar", std::nullopt},
        {"1", std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Plox::ParseSimdForm(c.text), c.form) << '"' << c.text << '"';
        if (c.form)
        {
            // The name written back reads as the same form.
            EXPECT_EQ(Plox::ParseSimdForm(Plox::SimdFormName(*c.form)), c.form);
        }
    }
}

TEST(SimdFormTest, AFormTheProcessorLacksFallsBackToItsBestAndSaysSo)
{
    struct Case
    {
        const char* setting; // null: unset
        SimdForm best;       // the processor's widest
        SimdForm chosen;
        // Whether the choice must come with a note explaining why the setting was not followed.
        bool noted;
    };
    // An unset or empty setting takes the best form without a note. A form no wider than the best
    // is used as asked, also silently. A wider form or an unknown text falls back to the best with
    // a note. In the last case the processor does run AVX-512, but the misspelt text still has to
    // be noted.
    const Case cases[] = {
        {nullptr, SimdForm::kAvx512, SimdForm::kAvx512, false},
        {nullptr, SimdForm::kAvx2, SimdForm::kAvx2, false},
        {"", SimdForm::kAvx2, SimdForm::kAvx2, false},
        {"avx2", SimdForm::kAvx512, SimdForm::kAvx2, false},
        {"sse2", SimdForm::kAvx512, SimdForm::kSse2, false},
        {"plain", SimdForm::kAvx2, SimdForm::kPlain, false},
        {"avx512", SimdForm::kAvx512, SimdForm::kAvx512, false},
        {"avx512", SimdForm::kAvx2, SimdForm::kAvx2, true},
        {"avx2", SimdForm::kSse2, SimdForm::kSse2, true},
        {"sse2", SimdForm::kPlain, SimdForm::kPlain, true},
        {"fastest", SimdForm::kAvx2, SimdForm::kAvx2, true},
        {"avx-512", SimdForm::kAvx512, SimdForm::kAvx512, true},
    };
    for (const Case& c : cases)
    {
        const Plox::SimdFormChoice choice = Plox::ChooseSimdForm(c.setting, c.best);
        // Gives the failure messages something to print when the setting is null.
        const char* shown = c.setting != nullptr ? c.setting : "(unset)";
        EXPECT_EQ(choice.form, c.chosen) << shown << " on " << Plox::SimdFormName(c.best);
        EXPECT_EQ(!choice.note.empty(), c.noted) << shown << ": " << choice.note;
        if (c.noted)
        {
            // The note names the setting and the form that runs instead.
            EXPECT_NE(choice.note.find(Plox::kSimdFormVariable), std::string::npos) << choice.note;
            EXPECT_NE(choice.note.find(Plox::SimdFormName(c.chosen)), std::string::npos) << choice.note;
        }
    }
}

TEST(SimdFormTest, TheChoiceIsAFormTheProcessorRuns)
{
    // The result depends on the machine and its environment, so only an upper bound can be
    // checked. The comparison relies on the SimdForm enumerators being ordered from narrowest to
    // widest; reordering them would break its meaning.
    EXPECT_LE(Plox::ChosenSimdForm(), Plox::ProcessorSimdForm());
    // Printed so that the test log shows which form this run actually used.
    std::printf("[   FORM   ] this processor runs up to %s; the choice (PLOX_SIMD and the processor): %s\n",
                Plox::SimdFormName(Plox::ProcessorSimdForm()), Plox::SimdFormName(Plox::ChosenSimdForm()));
}

} // namespace
