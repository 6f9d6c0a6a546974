#include "platform/CrashHandler.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <vector>

namespace Platform
{
namespace
{

struct SegmentSearch
{
    std::uintptr_t address = 0;
    bool found = false;
    bool isMain = false;
    bool executable = false;
};

int FindSegment(dl_phdr_info* info, std::size_t, void* context)
{
    auto* search = static_cast<SegmentSearch*>(context);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        if (search->address >= start && search->address - start < header.p_memsz)
        {
            search->found = true;
            // The loader lists the executable first, with an empty name.
            search->isMain = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
            search->executable = (header.p_flags & PF_X) != 0;
            return 1;
        }
    }
    return 0;
}

std::string ExecutablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

bool LocateCodeAddress(const void* address, ModuleAddress& out)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return false;
    SegmentSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(address);
    ::dl_iterate_phdr(FindSegment, &search);
    if (!search.found)
        return false;
    out.offset = search.address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    out.inMainProgram = search.isMain;
    out.inExecutableCode = search.executable;
    out.modulePath = search.isMain ? ExecutablePath() : std::string(info.dli_fname ? info.dli_fname : "");
    if (out.modulePath.empty() && info.dli_fname != nullptr)
        out.modulePath = info.dli_fname;
    return true;
}

} // namespace Platform
