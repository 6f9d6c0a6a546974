// Every message of the sample data fits the message frame: each scene text and each click text of
// a record, shown as a location shows a message, lies inside the frame picture drawn behind it.
#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"
#include "framework/scene/SceneServices.h"
#include "game/core/AppScreenHost.h"
#include "game/locations/F/TLocationF.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/support/PackedXmlFiles.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace
{
using PloxTest::XmlFilesUnder;

// Words, not a number or a name: a blank between two letters.
bool IsSentence(const std::wstring& text)
{
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == L' ' && std::iswalpha(text[i - 1]) && std::iswalpha(text[i + 1]))
            return true;
    return false;
}

// The messages of the scene files: the texts of "var" elements and the click texts ("Hint") of
// records, each with the file and the name it stands under.
std::map<std::wstring, std::string> SceneMessages()
{
    std::map<std::wstring, std::string> messages;
    for (const std::string& file : XmlFilesUnder("properties\\"))
    {
        if (file.rfind("properties\\localized\\", 0) == 0)
            continue;
        Plox::XMLParser parser;
        if (!parser.OpenFile(file, false))
            continue;
        Plox::XMLItem item;
        while (parser.ReadNextElement(&item))
        {
            if (item.mType != Plox::XMLItem::kStart)
                continue;
            const auto attribute = [&item](const wchar_t* name)
            {
                const auto found = item.mAttributes.find(name);
                return found == item.mAttributes.end() ? std::wstring() : LocalizeSceneText(found->second);
            };
            const std::wstring name = attribute(L"name");
            const std::wstring text = item.mValue == L"var"      ? attribute(L"value")
                                      : item.mValue == L"struct" ? attribute(L"Hint")
                                                                 : L"";
            if (IsSentence(text))
                messages.emplace(text, file + ": " + Plox::WideToNarrow(name));
        }
    }
    return messages;
}

using MessageFitTest = GameAppTest::PlayerFixture;

TEST_F(MessageFitTest, EveryMessageOfTheSampleDataLiesInsideItsFrame)
{
    // A location of a new player, its start hint put away, shows each message in turn.
    StartToMenu();
    CreateFirstPlayer("Ann");
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationF", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    const auto f = [this] { return dynamic_cast<TLocationF*>(app->GetTopScreen()); };
    ASSERT_TRUE(PlayUntil(
        [&] { return f() != nullptr && f()->GetF1().mScene->IsLoaded() && f()->IsSceneReady(); }, 60.0f));
    Play(3.0f);
    ClickGameAt(512, 100);
    Play(2.0f);
    const std::map<std::wstring, std::string> messages = SceneMessages();
    ASSERT_GT(messages.size(), 100u);
    std::vector<std::string> faults;
    for (const auto& [text, where] : messages)
    {
        location->ShowMessage(text, 5, 0.0f);
        Play(0.05f);
        const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(*app);
        const Plox::DrawnPicture* frame = nullptr;
        for (const Plox::DrawnPicture& picture : screen.pictures)
            if (picture.name.find("HINT_FRAME") != std::string::npos)
                frame = &picture;
        if (frame == nullptr)
        {
            faults.push_back(where + ": no frame drawn");
            continue;
        }
        const Plox::TRect<float>& box = frame->bounds;
        for (const ScreenLayout::TextBox& shown : screen.texts)
        {
            if (text.find(shown.text) == std::wstring::npos || shown.text.empty())
                continue;
            if (float(shown.box.mX) < box.mX || float(shown.box.mY) < box.mY ||
                float(shown.box.mX + shown.box.mWidth) > box.mX + box.mWidth ||
                float(shown.box.mY + shown.box.mHeight) > box.mY + box.mHeight)
                faults.push_back(where + ": \"" + Plox::WideToNarrow(shown.text) + "\" at " +
                                 ScreenLayout::Describe(shown) + " outside the frame " +
                                 std::to_string(box.mX) + "," + std::to_string(box.mY) + " " +
                                 std::to_string(box.mWidth) + "x" + std::to_string(box.mHeight));
        }
        location->HideHintBlockers();
    }
    std::string list;
    for (const std::string& fault : faults)
        list += "  " + fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " messages run past their frame:\n" << list;
}
} // namespace
