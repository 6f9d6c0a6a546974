#pragma once

#include "platform/Threads.h"

namespace Plox
{

// Holds a critical section from construction to destruction.
class SectionGuard
{
public:
    explicit SectionGuard(Platform::CriticalSection& section) : mSection(section) { mSection.Enter(); }
    ~SectionGuard() { mSection.Leave(); }
    SectionGuard(const SectionGuard&) = delete;
    SectionGuard& operator=(const SectionGuard&) = delete;

private:
    Platform::CriticalSection& mSection;
};

} // namespace Plox
