// Loads arbitrary bytes as a descriptor script and exercises the argument readers.
#include "framework/base/DescParser.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
class FuzzDescParser : public Plox::DescParser
{
public:
    bool RunCommand(const Plox::ListDataElement& params) override
    {
        const auto& args = params.mElementVector;
        // Any first word of six characters acts as a define here, so "Define A 5" stores 5 under A
        // and later commands can resolve it. The size test must come first because args[0] to
        // args[2] are read. The define owns a duplicate, as params is only lent to this call.
        if (args.size() >= 3 && GetDefineText(args[0]).size() == 6)
            SetDefine(GetDefineText(args[1]), std::unique_ptr<Plox::DataElement>(args[2]->Duplicate()));
        // Starts after the command word; an empty list or a lone word runs no pass.
        for (std::size_t i = 1; i < args.size(); ++i)
        {
            std::wstring text;
            int value = 0;
            std::vector<double> doubles;
            Plox::ListDataElement list;
            GetWideStringArg(args[i], &text);
            GetIntArg(args[i], &value);
            GetDoubleListArg(args[i], &doubles);
            ResolveList(args[i], &list);
            Unquote(GetDefineText(args[i]));
        }
        return true;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".txt");
    if (path.empty())
        return 0;
    FuzzDescParser parser;
    parser.LoadDescriptor(path);
    return 0;
}
