#pragma once

// A check's own test runs the check on a planted fault and looks at what it reported: the failures
// are caught here instead of failing the test that planted them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PloxTest
{

// The failures `run` reports on this thread, caught: the test goes on and looks at them.
inline std::vector<std::string> FailuresOf(const std::function<void()>& run)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            failures.emplace_back(results.GetTestPartResult(i).message());
    return failures;
}

// The failures one to a line, for a test's own message; " none" when there are none.
inline std::string AllOf(const std::vector<std::string>& failures)
{
    std::string all;
    for (const std::string& failure : failures)
        all += "\n  " + failure;
    return all.empty() ? " none" : all;
}

// Whether any failure has `part` in its message.
inline bool AnyHas(const std::vector<std::string>& failures, const std::string& part)
{
    for (const std::string& failure : failures)
        if (failure.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace PloxTest
