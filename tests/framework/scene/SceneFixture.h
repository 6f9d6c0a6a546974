/*
 * Gives scene tests surroundings they control: lookups answered from maps, a game screen that
 * records requests, and a log kept in memory. SetUp installs the services and the log sink
 * globally, and TearDown takes them out again. In between, Load writes a text to the temporary
 * folder, ties the owner to a new scene and reads the file. Tests change the fakes before Load and
 * look at the recorded vectors, logLines and ClipAt after it.
 */
#pragma once

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneOwner.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/TClipVar.h"
#include "support/RecordingGraphics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Images, fonts and string-table texts for the scene reader, by id.
class FakeSceneServices : public SceneServices
{
public:
    Plox::Image* FindImage(const std::string& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second.get();
    }
    Plox::Font* FindFont(const std::string& id) override
    {
        auto it = fonts.find(id);
        return it == fonts.end() ? nullptr : it->second.get();
    }
    // An unknown id leaves the caller's text as it was.
    bool LookupText(const std::string& id, std::wstring& text) override
    {
        auto it = texts.find(id);
        if (it == texts.end())
            return false;
        text = it->second;
        return true;
    }
    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }

    // Declared before the images, which are built with it, so it is destroyed after them.
    PloxTest::DrawLog drawLog;
    std::map<std::string, std::unique_ptr<PloxTest::RecordingImage>> images;
    std::map<std::string, std::unique_ptr<PloxTest::RecordingFont>> fonts;
    std::map<std::string, std::wstring> texts;
};

// A game screen that records what the reader asks of it.
class RecordingSceneOwner : public SceneOwner
{
public:
    // The request is recorded before the answer, so refused paths show up too; only PS_OK gets
    // content.
    boost::shared_ptr<Plox::TClipContent> CreateParticleContent(const ParticleDesc& desc) override
    {
        particles.push_back(desc.path);
        if (desc.path != "PS_OK")
            return {};
        return boost::shared_ptr<Plox::TClipContent>(new TClipVar(std::wstring(L"particle")));
    }
    bool HoldsItems() const override { return holdsItems; }
    bool CreateHoItem(const HoItemDesc& desc, const std::string& parentPath, const std::string& listName,
                      const std::wstring& displayName) override
    {
        // The values follow the field order of HoItemCall; two swapped strings would still
        // compile.
        hoItems.push_back({desc.name, desc.typeName, desc.layerImage, desc.icon, desc.texture,
                           desc.gatherSound, desc.hint, desc.glimmering, parentPath, listName, displayName});
        return std::string(desc.name) != "Refused";
    }
    bool CreateSceneItem(const ItemElementDesc& desc, const std::string& parentPath) override
    {
        // An enabled item reads name|type|def|parent|on, with |nomask added only when its flag is
        // set.
        items.push_back(desc.name + "|" + desc.type + "|" + desc.def + "|" + parentPath + "|" +
                        (desc.enabled ? "on" : "off") + (desc.noMaskCollision ? "|nomask" : ""));
        return desc.name != "Refused";
    }

    struct HoItemCall
    {
        std::string name, typeName, layer, icon, texture, gatherSound;
        std::wstring hint;
        bool glimmering;
        std::string parentPath, listName;
        std::wstring displayName;
    };
    bool holdsItems = true;
    std::vector<std::string> particles;
    std::vector<HoItemCall> hoItems;
    std::vector<std::string> items;
};

// Scene files written into a temporary folder, the services installed, and
// every log line kept.
class SceneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetLogSink([this](const char* line) { logLines.push_back(line); });
        services.images["IMG_A"] = std::make_unique<PloxTest::RecordingImage>(services.drawLog, 40, 20);
        services.fonts["FONT_DEFAULT"] = std::make_unique<PloxTest::RecordingFont>(nullptr, 10, 12, 6);
        services.texts["TXT_HELLO"] = L"Witaj";
        SetSceneServices(&services);
    }
    // Both globals refer to this fixture, which is destroyed after TearDown; left in place, they
    // would dangle.
    void TearDown() override
    {
        SetSceneServices(nullptr);
        ::SetLogSink(nullptr);
    }

    // Writes a scene file and loads it into a new scene.
    bool Load(const std::string& text, const std::string& name = "scene.xml")
    {
        scene = Scene::Create();
        // Set before LoadScene, so the scene has its owner while it reads. The fixture keeps the
        // ownership.
        scene->mpGameBase = owner.get();
        path = dir.Write(name, text);
        return scene->LoadScene(path);
    }
    // Needs a scene, so Load or Scene::Create must come first.
    boost::shared_ptr<Clip> ClipAt(const std::string& clipPath) { return scene->GetClipAs(clipPath); }

    PloxTest::TempDir dir;
    FakeSceneServices services;
    std::unique_ptr<RecordingSceneOwner> owner = std::make_unique<RecordingSceneOwner>();
    boost::shared_ptr<Scene> scene;
    std::string path;
    std::vector<std::string> logLines;
};
