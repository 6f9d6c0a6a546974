// pakbuild: builds a pack archive from a folder, lists a pack, or extracts it.
//   pakbuild create <folder> <pack>
//   pakbuild list <pack>
//   pakbuild extract <pack> <folder>
#include "framework/base/PakArchive.h"
#include "framework/base/PakWriter.h"

#include <cstdio>
#include <string>

namespace
{

// Returns exit status 2, which sets a wrong command line apart from a failed operation (1).
int Usage()
{
    std::fprintf(stderr, "usage: pakbuild create <folder> <pack>\n"
                         "       pakbuild list <pack>\n"
                         "       pakbuild extract <pack> <folder>\n");
    return 2;
}

// The text comes from the pack class that failed; the result is main's exit status.
int Fail(const std::string& error)
{
    std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Makes sure that argv[1] and argv[2] exist; each branch below then checks its own exact
    // count.
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    std::string error;
    if (command == "create" && argc == 4)
    {
        Plox::PakWriter writer;
        // The pack is written only once the whole folder was added without an error.
        if (!writer.AddFolder(argv[2], error) || !writer.WriteFile(argv[3], error))
            return Fail(error);
        std::printf("%zu files packed into %s\n", writer.FileCount(), argv[3]);
        return 0;
    }
    if (command == "list" && argc == 3)
    {
        Plox::PakArchive pack;
        if (!pack.Open(argv[2], error))
            return Fail(error);
        for (const auto& entry : pack.Entries())
            std::printf("%10d  %s\n", entry.size, entry.name.c_str());
        return 0;
    }
    if (command == "extract" && argc == 4)
    {
        Plox::PakArchive pack;
        if (!pack.Open(argv[2], error) || !pack.ExtractTo(argv[3], error))
            return Fail(error);
        return 0;
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments:
    // "create" with a folder but no pack has a count of 3 and matches no branch.
    return Usage();
}
