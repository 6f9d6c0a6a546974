#pragma once

#include "framework/base/SimdForm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace PloxTest
{

// Says in the test's output which vector forms a comparison with the plain form ran, and names
// each form of the list this processor cannot run as not run, so that no form passes unseen.
// Returns whether every form of the list ran.
inline bool ReportFormsCompared(const char* what, std::initializer_list<Plox::SimdForm> forms)
{
    std::string ran;
    std::string notRun;
    for (const Plox::SimdForm form : forms)
    {
        std::string& list = form <= Plox::ProcessorSimdForm() ? ran : notRun;
        list += list.empty() ? "" : ", ";
        list += Plox::SimdFormName(form);
    }
    std::printf("[  FORMS   ] %s: compared with plain: %s%s%s\n", what, ran.empty() ? "none" : ran.c_str(),
                notRun.empty() ? "" : "; NOT RUN (the processor lacks them): ", notRun.c_str());
    ::testing::Test::RecordProperty("forms_run", ran);
    if (!notRun.empty())
    {
        ::testing::Test::RecordProperty("forms_not_run", notRun);
    }
    return notRun.empty();
}

} // namespace PloxTest
