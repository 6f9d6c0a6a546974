#pragma once

#include <boost/serialization/access.hpp>

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

// One member of a structure variable.
struct sNamedSubVar
{
    std::string name;
    std::wstring value;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// A scene variable: the value of a `var`, or the members of a `struct` (in the
// order of the element's attributes). Copies share the member list.
struct sVar
{
    std::wstring value;
    boost::shared_ptr<std::list<sNamedSubVar>> members;

    // Member readers: the first member of that exact name is used; a missing
    // member (or a text the reader does not accept) gives the default, and the
    // result says whether the member was used.
    // "true"/"1" and "false"/"0".
    bool GetSubBool(const std::string& name, bool& out, bool fallback) const;
    // "0x" hexadecimal or decimal; the default on overflow.
    bool GetSubInt(const std::string& name, int& out, int fallback) const;
    // Optional sign, digits, optional fraction; no exponent.
    bool GetSubFloat(const std::string& name, float& out, float fallback) const;
    // With newline escapes resolved.
    bool GetSubWideString(const std::string& name, std::wstring& out, const std::wstring& fallback) const;
    bool GetSubString(const std::string& name, std::string& out, const std::string& fallback) const;

    // The member's value, or null.
    const std::wstring* FindMember(const std::string& name) const;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};
