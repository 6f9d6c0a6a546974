#pragma once

#include <string>

// Descriptions that game screens read from structure variables of a scene
// (Scene::GetHintAreaVar and its siblings). A missing member keeps the value of
// the default record handed to the accessor.

// A click area.
struct HintAreaDesc
{
    int width = 0;
    int height = 0;
    int hintTime = 0;
    std::wstring hint;
    std::wstring context;
    std::string clickSound;
    std::string hitImage;
    std::string overImage;
    std::string onImage;
    bool glimmering = false;
};

// A place an item can be put.
struct ItemSlotDesc : HintAreaDesc
{
    float itemShiftX = 0.0f;
    float itemShiftY = 0.0f;
    bool snapItem = false;
};

struct ButtonDesc
{
    std::string image;
    std::string overImage;
    std::string onImage;
    std::wstring text;
    std::wstring context;
    bool useMask = false;
    int id = 0;
};

// What a game screen creates an item from. The two pointers borrow texts that
// the filling code owns; the record is used only while they live.
struct HoItemDesc
{
    const char* name = nullptr;
    const char* typeName = nullptr;
    std::string layerImage;
    std::string icon;
    std::string texture;
    std::string pickSound;
    std::string dropSound;
    std::string gatherSound;
    std::wstring context;
    std::wstring hint;
    bool glimmering = false;
};
