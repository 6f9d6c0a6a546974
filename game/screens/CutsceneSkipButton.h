#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class Clip;
class Scene;

namespace Plox
{
class Graphics;
}

// The skip button of a cutscene: the scene "properties\\SceneCutscene.xml" with the clip
// "_root.Skip", the click area "SkipDef" (its Width and Height, centred on the clip) and the
// highlight clip "_root.Skip.skipBtnPress", shown while the mouse is over the area. It stands in
// for the sub-game of an item screen that would hold the scene and the button as an active
// object; a scene or clip that is missing leaves a button that never answers.
class CutsceneSkipButton
{
public:
    static constexpr const char* kSceneFile = "properties\\SceneCutscene.xml";

    CutsceneSkipButton();
    ~CutsceneSkipButton();

    // Drops the scene and the button.
    void Reset();
    // Loads the scene and finds the button; false when there is no working button.
    bool Load(const std::string& sceneFile);

    // True when the position is on the active button.
    bool Contains(float x, float y) const;
    // Shows the highlight while the mouse is over the active button.
    void OnMouseMove(float x, float y);
    void SetActive(bool active);
    bool IsActive() const { return mbActive; }
    bool HasButton() const { return mButton != nullptr; }
    void Draw(Plox::Graphics* g);
    Scene* GetScene() const { return mScene.get(); }

private:
    boost::shared_ptr<Scene> mScene;
    boost::shared_ptr<Clip> mButton;
    boost::shared_ptr<Clip> mHighlight;
    float mfWidth = 0.0f;
    float mfHeight = 0.0f;
    bool mbActive = false;
};
