// Command-line access to a settings file, for tests that need a second process:
//   write <file> <key> <name> <text>   store a string value
//   writeint <file> <key> <name> <n>   store a 32-bit value
//   read <file> <key> <name>           print a string value
//   readint <file> <key> <name>        print a 32-bit value
//   subkeys <file> <key>               print the subkey names, one a line
// Exits 0 on success, 1 when the operation fails, 2 on bad arguments.
#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string command = argv[1];
    Platform::Registry registry(argv[2]);
    if (command == "write" && argc == 6)
        return registry.WriteString(argv[3], argv[4], argv[5]) ? 0 : 1;
    if (command == "writeint" && argc == 6)
        return registry.WriteInt32(argv[3], argv[4],
                                   static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)))
                   ? 0
                   : 1;
    if (command == "read" && argc == 5)
    {
        std::string text;
        if (!registry.ReadString(argv[3], argv[4], text))
            return 1;
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (command == "readint" && argc == 5)
    {
        std::uint32_t number = 0;
        if (!registry.ReadInt32(argv[3], argv[4], number))
            return 1;
        std::printf("%u", number);
        return 0;
    }
    if (command == "subkeys" && argc == 4)
    {
        for (const std::string& name : registry.EnumerateSubkeys(argv[3]))
            std::printf("%s\n", name.c_str());
        return 0;
    }
    return 2;
}
