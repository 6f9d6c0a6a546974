#pragma once

#include "framework/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A test fixture that keeps every log line written during the test.
class LogLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetLogSink([this](const char* line) { mLogLines.push_back(line); });
    }
    void TearDown() override { ::SetLogSink(nullptr); }

    std::vector<std::string> mLogLines;
};
