#pragma once

#include <cstdint>
#include <string>

namespace Platform
{

// Where a code address lies: the file of the loaded module that holds it and
// its offset from the module's load base (the address the module would have
// at base 0, as symbol tools and map files count it).
struct ModuleAddress
{
    std::string modulePath;
    std::uintptr_t offset = 0;
    bool inMainProgram = false;    // the executable itself, not a shared library
    bool inExecutableCode = false; // inside a loaded segment marked executable
    // The loaded segment that holds it (numbered from 1 among the module's
    // loadable segments) and the offset from that segment's start: the
    // "section:offset" pair crash reports print.
    unsigned segment = 0;
    std::uintptr_t segmentOffset = 0;
};

// Finds the module of `address` through the dynamic loader (dladdr and the
// program headers). False when no loaded module holds the address.
bool LocateCodeAddress(const void* address, ModuleAddress& out);

// The function that holds a code address, from the dynamic symbol table
// (the program must export its symbols to be named), demangled, and the
// distance from its start. False when no symbol covers the address.
bool SymbolizeAddress(const void* address, std::string& name, std::uintptr_t& displacement);

// A C++ symbol name in its readable form; the name itself when it is not a
// mangled one.
std::string DemangleSymbol(const std::string& name);

// What a fatal signal left behind, for the crash report.
struct CrashContext
{
    static constexpr int kMaxFrames = 64;

    int signal = 0;
    int signalCode = 0;                 // si_code: why the signal came
    const void* faultAddress = nullptr; // the memory address that faulted, when there is one
    std::uint64_t threadId = 0;
    // x86-64 registers at the fault (zero on other machines).
    std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0, rip = 0;
    std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    std::uint64_t flags = 0;
    std::uint16_t cs = 0, gs = 0, fs = 0;
    // Return addresses from the faulting function outward.
    const void* frames[kMaxFrames] = {};
    int frameCount = 0;
};

// Called on the faulting thread (on the alternate stack when that thread
// installed the handler). When it returns, the signal's default action is
// restored and the signal raised again, so the process ends as it would have.
using CrashCallback = void (*)(const CrashContext& context);

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate signal
// stack of the calling thread. Everything the handler needs is set up here:
// the stack, and the unwinder is warmed up so that taking a backtrace in the
// handler allocates nothing. Installing again replaces the callback only.
bool InstallCrashHandler(CrashCallback callback);
// Puts back the actions that were in place before InstallCrashHandler.
void RestoreCrashHandler();

// The name of a fatal signal ("SIGSEGV"), or null for another one.
const char* FatalSignalName(int signal);

} // namespace Platform
