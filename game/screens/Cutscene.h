#pragma once

#include "game/core/TakeUseGamesBase.h"
#include "game/screens/CutsceneFrames.h"

#include <boost/function.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Plox
{
class PloxMatrix3;
}

// The cutscene player: a game screen that plays one cutscene file part by part over black, through
// the screen's command queue (pictures, clip groups, texts and sounds that fade, move, zoom and
// turn), with a skip button and spans of time in which a click jumps ahead. When it ends it calls the finish
// callback its creator gave it, or removes itself from the screen stack. The skip button is an
// active object of the screen's one sub-game, whose scene is "properties\\SceneCutscene.xml".
//
// Pushed screens do the rest in AddedToManager. A host that keeps the cutscene without pushing
// it (the title screen's background) calls LoadDefinitionOrWarn, SetFading(false),
// SetFinishCallback and Start itself and drives it through TickDelta and Paint.
class Cutscene : public TakeUseGamesBase
{
public:
    using FrameBase = CutsceneFrameBase;
    using ImageMove = CutsceneImageMove;
    using Frame = CutsceneFrame;
    using ClipCutscene = CutsceneClip;
    using FrameText = CutsceneFrameText;
    using FrameImage = CutsceneFrameImage;
    using FrameSound = CutsceneFrameSound;
    using FinishCallback = boost::function<void()>;

    static constexpr const char* kTimerName = "Cutscene";
    static constexpr const char* kSkipSceneFile = "properties\\SceneCutscene.xml";
    // The black it plays over covers this much without a host.
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    // The file is not read yet. The fade cover is "IMAGE_BLACK_PIXEL".
    Cutscene(ScreenHost* host, const std::string& path);
    // A cutscene with its finish callback, for the common case.
    Cutscene(ScreenHost* host, const std::string& path, const FinishCallback& onFinish);
    // A cutscene of that application, through the application's screen host.
    Cutscene(Plox::PloxAppBase& app, const std::string& path);
    ~Cutscene() override;

    // --- widget and screen ---
    void AddedToManager(Plox::WidgetManager* manager) override;
    void Paint(Plox::Graphics* g) override;
    // Keys, Escape included, do nothing.
    void OnKeyPressed(int virtualKey) override;
    // A click inside a skip range jumps to the range's end (the skip button takes its own
    // clicks).
    void OnMouseUpAt(int x, int y) override;
    void Reload() override {}
    // Fades out, then asks for the top screen to be popped.
    void Exit() override;

    // --- playing ---
    void SetFading(bool fading) { mbFading = fading; }
    bool IsFading() const { return mbFading; }
    void SetFinishCallback(const FinishCallback& callback) { mFinishCallback = callback; }
    // The skip button's scene file (by default "properties\\SceneCutscene.xml").
    void SetSkipSceneFile(const std::string& path) { msSceneFile = path; }
    // From the first part; the timer "Cutscene" is not reset.
    void Start();
    void Finish();
    // Reads the file; false (and no parts) when it cannot be read.
    bool LoadDefinition(const std::string& path);
    // Reads the cutscene's own file; on failure shows the message box "Błąd parsowania xml".
    bool LoadDefinitionOrWarn();
    void PlayPart();
    // The skip button was clicked: it goes inactive and the cutscene finishes.
    void OnSkip(ActiveObject& button);

    // --- state ---
    const std::string& GetPath() const { return msPath; }
    const CutsceneDefinition& GetDefinition() const { return mDefinition; }
    const std::wstring& GetTitle() const { return mDefinition.msTitle; }
    const std::vector<Frame>& GetParts() const { return mDefinition.mParts; }
    const std::vector<std::pair<float, float>>& GetSkipRanges() const { return mDefinition.mSkipRanges; }
    int GetCurrentPart() const { return miCurrentPart; }
    bool IsPlaying() const { return mbPlaying; }
    // The skip button; empty before the skip scene is loaded or when it has no clip "Skip".
    const boost::shared_ptr<ActiveObject>& GetSkipButton() const { return mSkipButton; }
    Scene* GetSkipScene() const { return mSkipGame.mScene.get(); }

private:
    void ScheduleFrames(Frame& frame);
    void ScheduleMoves(FrameBase& frame);
    void ScheduleZooms(FrameBase& frame);
    void ScheduleRotations(FrameBase& frame);
    void SchedulePicture(FrameImage& picture);
    void ScheduleTexts(Frame& part);
    void DrawFrame(Plox::Graphics* g, const Frame& frame, const Plox::PloxMatrix3& matrix);
    void DrawText(Plox::Graphics* g, const FrameText& text, const Plox::PloxMatrix3& matrix);
    // Releases the extra buffers of the part's top-level pictures.
    void ReleasePictures(const Frame& part);
    static void ReleasePicture(const FrameImage& picture);
    // A command of the screen's queue that belongs to the current part.
    CommandPtr AddPartCommand(const CommandPtr& command);
    void LoadScene();

    sSubGame mSkipGame;
    std::string msSceneFile = kSkipSceneFile;
    std::string msPath;
    CutsceneDefinition mDefinition;
    int miCurrentPart = 0;
    bool mbPlaying = false;
    CommandPtr mNextPartCommand;
    std::vector<CommandPtr> mPartCommands;
    FinishCallback mFinishCallback;
    bool mbFading = true;
    boost::shared_ptr<ActiveObject> mSkipButton;
};
