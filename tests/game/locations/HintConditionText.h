#pragma once

// A hint's condition written as text, so that a test compares the condition a location built with
// the one its description gives: hint ids joined by "&" (all of them done) and "|" (any of them
// done), "!" before an id or a bracketed part that must not hold; "&" binds tighter than "|". Both
// sides are brought to one form: a run of the same joint is flattened and its parts sorted, so a
// row may list the parts in the order its description does.

#include "game/core/HintConditions.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

namespace GameAppTest
{
namespace HintConditionTextDetail
{

// op: 0 a hint id, '!' not, '&' all, '|' any, '?' a node this test does not know (or none).
struct Node
{
    char op = 0;
    int id = 0;
    std::vector<Node> parts;
};

inline Node FromCondition(const TakeUseGamesBase::HintCondition* condition)
{
    Node node;
    if (const auto* required = dynamic_cast<const RequiredHint*>(condition))
    {
        node.id = required->miId;
    }
    else if (const auto* negation = dynamic_cast<const HintNeg*>(condition))
    {
        node.op = '!';
        node.parts.push_back(FromCondition(negation->mCondition.get()));
    }
    else if (const auto* all = dynamic_cast<const And*>(condition))
    {
        node.op = '&';
        node.parts = {FromCondition(all->mFirst.get()), FromCondition(all->mSecond.get())};
    }
    else if (const auto* any = dynamic_cast<const Or*>(condition))
    {
        node.op = '|';
        node.parts = {FromCondition(any->mFirst.get()), FromCondition(any->mSecond.get())};
    }
    else
    {
        node.op = '?';
    }
    return node;
}

// any := all ('|' all)*; all := unit ('&' unit)*; unit := '!' unit | '(' any ')' | id.
class Parser
{
public:
    explicit Parser(const std::string& text) : msText(text) {}

    bool Parse(Node& node)
    {
        node = Any();
        Skip();
        return mbOk && miAt == msText.size();
    }

private:
    void Skip()
    {
        while (miAt < msText.size() && std::isspace(static_cast<unsigned char>(msText[miAt])))
            ++miAt;
    }
    bool Take(char c)
    {
        Skip();
        if (miAt < msText.size() && msText[miAt] == c)
        {
            ++miAt;
            return true;
        }
        return false;
    }
    Node Joined(char op, Node (Parser::*part)())
    {
        Node first = (this->*part)();
        while (Take(op))
        {
            Node joined;
            joined.op = op;
            joined.parts = {first, (this->*part)()};
            first = joined;
        }
        return first;
    }
    Node Any() { return Joined('|', &Parser::All); }
    Node All() { return Joined('&', &Parser::Unit); }
    Node Unit()
    {
        Node node;
        if (Take('!'))
        {
            node.op = '!';
            node.parts.push_back(Unit());
            return node;
        }
        if (Take('('))
        {
            node = Any();
            mbOk = mbOk && Take(')');
            return node;
        }
        Skip();
        const std::size_t start = miAt;
        while (miAt < msText.size() && std::isdigit(static_cast<unsigned char>(msText[miAt])))
            ++miAt;
        mbOk = mbOk && miAt > start;
        node.id = miAt > start ? std::stoi(msText.substr(start, miAt - start)) : 0;
        return node;
    }

    const std::string& msText;
    std::size_t miAt = 0;
    bool mbOk = true;
};

inline void Flatten(const Node& node, char op, std::vector<const Node*>& parts)
{
    if (node.op == op)
    {
        for (const Node& part : node.parts)
            Flatten(part, op, parts);
    }
    else
    {
        parts.push_back(&node);
    }
}

inline std::string Canonical(const Node& node);

inline std::string Bracketed(const Node& node)
{
    const std::string text = Canonical(node);
    return node.op == '&' || node.op == '|' ? "(" + text + ")" : text;
}

// Single ids first by id (an id before its negation), bracketed parts after them.
inline bool ReadsBefore(const std::string& a, const std::string& b)
{
    const auto key = [](const std::string& text)
    {
        const bool negated = !text.empty() && text[0] == '!';
        const std::size_t digits = negated ? 1 : 0;
        const bool simple = digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) &&
                            text.find_first_not_of("0123456789", digits) == std::string::npos;
        return std::make_tuple(!simple, simple ? std::stoi(text.substr(digits)) : 0, negated, text);
    };
    return key(a) < key(b);
}

inline std::string Canonical(const Node& node)
{
    switch (node.op)
    {
    case 0:
        return std::to_string(node.id);
    case '!':
        return "!" + (node.parts.empty() ? std::string("?") : Bracketed(node.parts.front()));
    case '&':
    case '|':
    {
        std::vector<const Node*> parts;
        Flatten(node, node.op, parts);
        std::vector<std::string> texts;
        for (const Node* part : parts)
            texts.push_back(Bracketed(*part));
        std::sort(texts.begin(), texts.end(), ReadsBefore);
        std::string joined;
        for (const std::string& text : texts)
            joined += (joined.empty() ? "" : node.op == '&' ? " & " : " | ") + text;
        return joined;
    }
    default:
        return "?";
    }
}

} // namespace HintConditionTextDetail

// The condition a hint holds, in the one form; "" for none.
inline std::string ConditionText(const TakeUseGamesBase::ConditionPtr& condition)
{
    return condition
               ? HintConditionTextDetail::Canonical(HintConditionTextDetail::FromCondition(condition.get()))
               : std::string();
}

// A condition as a description writes it, in the same form; "" for none.
inline std::string ConditionText(const char* text)
{
    const std::string written = text == nullptr ? std::string() : std::string(text);
    if (written.find_first_not_of(" ") == std::string::npos)
        return {};
    HintConditionTextDetail::Node node;
    if (!HintConditionTextDetail::Parser(written).Parse(node))
        return "unreadable: " + written;
    return HintConditionTextDetail::Canonical(node);
}

} // namespace GameAppTest
