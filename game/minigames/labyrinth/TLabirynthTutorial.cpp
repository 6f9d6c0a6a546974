// The labyrinth's tutorial: five steps the first time a profile meets the labyrinth. It shows
// the first key, places the first arrow on the tutorial point as a click would, points at the
// start button, and at its end starts the HUD's minute and marks the tutorial seen.
#include "game/minigames/labyrinth/TLabirynth.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/labyrinth/cLabLevel.h"
#include "game/screens/TMenuWidget.h"

namespace
{
// Where the tutorial points when the scene lacks the node.
const Plox::PloxVector2 kScreenMiddle(512.0f, 384.0f);

Plox::PloxVector2 ClipPosition(Scene* scene, const std::string& path)
{
    const auto clip = scene != nullptr ? scene->GetClipAs(path) : boost::shared_ptr<Clip>();
    return clip ? clip->GetAbsolutePosition() : kScreenMiddle;
}

// The middle of the first key, rows from the top, each from the left.
Plox::PloxVector2 FirstKey(const cLabLevel& level)
{
    for (int y = 0; y < 2 * level.GetHeight(); ++y)
        for (int x = 0; x < 2 * level.GetWidth(); ++x)
            if (level.HasKey(x, y))
                return {level.GetOriginX() + 40.0f * float(x) + 20.0f,
                        level.GetOriginY() + 40.0f * float(y) + 20.0f};
    return kScreenMiddle;
}
} // namespace

void TLabirynth::TutorialStep(int step)
{
    const auto text = [this](const char* id)
    { return mHost != nullptr ? mHost->LookupText(id) : std::wstring(); };
    const auto next = [this](int to) -> Callback { return [this, to] { TutorialStep(to); }; };
    switch (step)
    {
    case 1:
        mbInputBlocked = true;
        ShowPromptMessage(text("LABIRYNTH_HINT_1"), next(2), true, true);
        break;
    case 2:
        if (mLevel)
        {
            const Plox::PloxVector2 key = FirstKey(*mLevel);
            PointAtPosition(key.x, key.y);
        }
        ShowTutorialMessage(text("LABIRYNTH_HINT_2"), next(3), true);
        break;
    case 3:
    {
        const Plox::PloxVector2 point = ClipPosition(mScene, "_root.ArrowTutorialPoint");
        PointAtPosition(point.x, point.y);
        ShowTutorialMessage(text("LABIRYNTH_HINT_3"), next(4), true);
        break;
    }
    case 4:
    {
        HideHints();
        EndPointing(nullptr);
        // The first arrow goes where the tutorial pointed, as the player's click would put it.
        const Plox::PloxVector2 point = ClipPosition(mScene, "_root.ArrowTutorialPoint");
        mbInputBlocked = false;
        OnMouseDownButton(int(point.x), int(point.y), 1, 1);
        OnMouseUpAt(int(point.x), int(point.y));
        mbInputBlocked = true;
        const Plox::PloxVector2 start = ClipPosition(mScene, "_root.StartButton");
        PointAtPosition(start.x, start.y);
        ShowPromptMessage(text("LABIRYNTH_HINT_4"), next(5), true, true);
        break;
    }
    case 5:
        EndPointing(nullptr);
        BeginTimer();
        MarkGameCompleted(kClassName);
        if (TMenuWidget* hud = GetMenuWidget())
            hud->SetButtonsEnabled(false);
        mbInputBlocked = false;
        break;
    default:
        break;
    }
}
