#pragma once

#include "MenuTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TMenuWidgetSpawner.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace HudTest
{
// A layout with every clip the HUD switches by name; each clip of the modes, transitions and
// menu holds nothing, so switching it on or off is its visibility.
inline std::string LayoutXml()
{
    std::string root;
    for (const char* name : {"I",     "E",    "S",        "C",    "RC",       "Progress", "EE",   "ES",
                             "SE",    "SS",   "SI",       "EI",   "II",       "IS",       "IE",   "Note",
                             "Reset", "Hint", "Question", "Menu", "continue", "settings", "exit", "Trophy"})
        root += std::string("<clip name=\"") + name + "\"/>";
    for (const char* name : {"MenuSquare", "MenuImg", "continueIm", "settingsIm", "exitIm"})
        root += std::string("<clip name=\"") + name + "\" visible=\"0\"/>";
    root += "<clip name=\"ExMin\"><clip name=\"Button\"/></clip>";
    root += "<clip name=\"MinigameEndButt\"><clip name=\"ButtonClip\"><clip name=\"Button\"/>"
            "<clip name=\"FinishText\"/><clip name=\"SkipText\"/></clip></clip>";
    root += "<clip name=\"YESNO\" visible=\"0\"><clip name=\"YES_CLIP\"><clip name=\"YesBtn\"/></clip>"
            "<clip name=\"NO_CLIP\"><clip name=\"NoBtn\"/></clip></clip>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Menu\"><root>" + root +
           "</root></scene>\n";
}

// A game screen with the real HUD: the layout is written into a data folder that becomes the
// current folder, the overlay screens and the HUD spawner are the game's own.
class HudFixture : public MenuTest::MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        mFolderBefore = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        WriteLayout(LayoutXml());
        OverlayScreenFactory::Install();
        TMenuWidgetSpawner::Install(&menuHost);
        TMenuWidget::ResetSharedState();
        host.soundIds["SND_COMMON_HINT"] = 3;
    }
    void TearDown() override
    {
        for (const auto& screen : screens)
            if (screen->GetManager() != nullptr)
                host.manager.DetachChild(screen.get());
        screens.clear();
        std::filesystem::current_path(mFolderBefore);
        TMenuWidget::ResetSharedState();
        MenuFixture::TearDown();
    }

    void WriteLayout(const std::string& xml)
    {
        std::filesystem::create_directories(folder.Path() / "properties");
        std::ofstream(folder.Path() / "properties" / "Menu.xml") << xml;
    }

    // A new screen on the manager, updated once so its HUD is laid out.
    ScreenTest::TestScreen& Push()
    {
        boost::shared_ptr<ScreenTest::TestScreen> screen(new ScreenTest::TestScreen(&host));
        screen->mSelf = screen;
        screens.push_back(screen);
        host.manager.InsertChild(screen.get());
        Update(1);
        return *screen;
    }
    static TMenuWidget& HudOf(ScreenTest::TestScreen& screen)
    {
        return dynamic_cast<TMenuWidget&>(*screen.GetHud());
    }
    // The clip is visible, and so is its animation when it holds one.
    static bool Shown(TMenuWidget& hud, const std::string& path)
    {
        const auto clip = hud.GetHudScene()->GetClipAs(path);
        if (!clip || !clip->IsVisible())
            return false;
        const auto* animation = dynamic_cast<const Plox::TImageExRenderable*>(clip->GetContent().get());
        return animation == nullptr || animation->IsVisible();
    }
    static void Click(const TMenuWidget::ButtonPtr& button) { button->OnMouseUpButton(0, 0, 0, 1); }
    int SoundsPlayed(int id) const
    {
        int count = 0;
        for (const auto& played : host.played)
            count += played.id == id ? 1 : 0;
        return count;
    }

    std::vector<boost::shared_ptr<ScreenTest::TestScreen>> screens;

private:
    std::filesystem::path mFolderBefore;
};
} // namespace HudTest
