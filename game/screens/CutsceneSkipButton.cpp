/*
 * Loads a small scene, takes one clip of it as a button and answers hit tests against a box
 * centred on that clip. Load sets the clips, the box and the active flag that Contains reads, and
 * OnMouseMove turns the answer of Contains into the visibility of the highlight.
 */
#include "game/screens/CutsceneSkipButton.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/HoDescs.h"
#include "framework/scene/Scene.h"

#include <cmath>

CutsceneSkipButton::CutsceneSkipButton() = default;

CutsceneSkipButton::~CutsceneSkipButton() = default;

void CutsceneSkipButton::Reset()
{
    mScene.reset();
    mButton.reset();
    mHighlight.reset();
    mfWidth = 0.0f;
    mfHeight = 0.0f;
    mbActive = false;
}

bool CutsceneSkipButton::Load(const std::string& sceneFile)
{
    Reset();
    mScene = Scene::Create();
    if (!mScene->LoadScene(sceneFile))
        return false;
    mButton = mScene->GetClipAs("_root.Skip");
    if (!mButton)
    {
        WriteLog("Spawnbutton: nie znalazlem klipu '%s'", "Skip");
        // The scene stays loaded here, so Draw still shows it, while the null button keeps
        // Contains false even after SetActive(true).
        return false;
    }
    // A click area without keys is 32 x 32.
    HintAreaDesc area;
    area.width = 32;
    area.height = 32;
    mScene->GetHintAreaVar("SkipDef", area, area);
    mfWidth = float(area.width);
    mfHeight = float(area.height);
    mHighlight = mScene->GetClipAs("_root.Skip.skipBtnPress");
    if (mHighlight)
        mHighlight->SetVisible(false);
    mbActive = true;
    return true;
}

bool CutsceneSkipButton::Contains(float x, float y) const
{
    if (!mbActive || !mButton)
        return false;
    const Plox::PloxVector2 centre = mButton->GetAbsolutePosition();
    // Doubling the offset compares it with the full size, edges included: at width 32 and centre
    // 100, x 116 hits (32 <= 32) and 117 misses (34).
    return std::fabs(x - centre.x) * 2.0f <= mfWidth && std::fabs(y - centre.y) * 2.0f <= mfHeight;
}

void CutsceneSkipButton::OnMouseMove(float x, float y)
{
    if (mHighlight)
        mHighlight->SetVisible(Contains(x, y));
}

void CutsceneSkipButton::SetActive(bool active)
{
    mbActive = active;
    if (!active && mHighlight)
        mHighlight->SetVisible(false);
}

void CutsceneSkipButton::Draw(Plox::Graphics* g)
{
    if (mScene)
        mScene->Draw(g);
}
