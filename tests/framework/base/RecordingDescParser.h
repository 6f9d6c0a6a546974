#pragma once

#include "framework/base/DescParser.h"

namespace PloxTest
{

// Records every statement as its define text; "Define name value" stores a define;
// "Stop" fails the load.
class RecordingDescParser : public Plox::DescParser
{
public:
    bool RunCommand(const Plox::ListDataElement& params) override
    {
        statements.push_back(GetDefineText(&params));
        lines.push_back(GetStatementLine());
        const std::wstring command = GetDefineText(params.mElementVector[0]);
        if (command == L"Define" && params.mElementVector.size() == 3)
            SetDefine(GetDefineText(params.mElementVector[1]),
                      std::unique_ptr<Plox::DataElement>(params.mElementVector[2]->Duplicate()));
        return command != L"Stop";
    }

    std::vector<std::wstring> statements;
    std::vector<int> lines;
};

} // namespace PloxTest
