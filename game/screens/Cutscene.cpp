/*
 * Plays a sequence of timed parts read from a definition file. PlayPart enters a part, turns its
 * fades, moves, zooms, rotations and sounds into delayed commands and schedules itself for the
 * part's end; Paint then draws only the current part, in whatever state the commands have brought
 * it to. The commands point into the parts, so they must be removed before the parts go. After the
 * last part, or on a click on the skip button, Finish hands over to the callback or removes the
 * screen.
 */
#include "game/screens/Cutscene.h"

#include "framework/base/Log.h"
#include "framework/base/PathHelpers.h"
#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/cFaderControler2.h"
#include "game/core/AppScreenHost.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/screens/CutsceneReader.h"

Cutscene::Cutscene(ScreenHost* host, const std::string& path) : TakeUseGamesBase(host), msPath(path)
{
    if (mHost != nullptr)
        SetSceneImage(mHost->FindImage("IMAGE_BLACK_PIXEL"));
}

Cutscene::Cutscene(ScreenHost* host, const std::string& path, const FinishCallback& onFinish)
    : Cutscene(host, path)
{
    mFinishCallback = onFinish;
}

Cutscene::Cutscene(Plox::PloxAppBase& app, const std::string& path) : Cutscene(AppScreenHost::Of(app), path)
{
}

Cutscene::~Cutscene()
{
    // The commands hold pointers into the parts: they go first.
    mPartCommands.clear();
    mNextPartCommand.reset();
    mSkipButton.reset();
}

void Cutscene::AddedToManager(Plox::WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    // The cover is opaque right after attaching: the fade only lightens it.
    if (mbFading)
        FadeOut();
    else
        ClearFade();
    // The definition must be read before Start, which counts its parts. A failed read shows a
    // message and the code goes on.
    LoadDefinitionOrWarn();
    if (mHud)
    {
        mHud->RaiseButtons();
        mHud->SetButtonsHidden(true);
    }
    Start();
    if (mHost != nullptr)
        mHost->SelectMusicSet(Plox::GetPathFileName(msPath, true));
    LoadScene();
}

void Cutscene::LoadScene()
{
    // The old button goes before its sub-game and scene are reset.
    mSkipButton.reset();
    mSkipGame.Reset();
    SetActiveSubGame(&mSkipGame);
    Scene& scene = *mSkipGame.mScene;
    scene.mpGameBase = this;
    // Without its scene or clip the cutscene plays without a skip button.
    if (scene.LoadScene(msSceneFile))
    {
        if (!scene.GetClipAs("_root.Skip"))
            WriteLog("Spawnbutton: nie znalazlem klipu '%s'", "Skip");
        else
            mSkipButton = CreateActiveObject("_root", "Skip", "SkipDef");
    }
    if (mSkipButton)
    {
        ActiveObject::SetClickHandler(mSkipButton, [this](ActiveObject& button) { OnSkip(button); });
        // The pressed look shows while the mouse is over the button.
        const boost::weak_ptr<Clip> pressed = scene.GetClipAs("_root.Skip.skipBtnPress");
        // The handlers hold the clip weakly, so they do not keep it alive; if it is missing or
        // gone they do nothing.
        auto show = [pressed](bool on)
        {
            if (const boost::shared_ptr<Clip> clip = pressed.lock())
                clip->SetVisible(on);
        };
        show(false);
        mSkipButton->mOnMouseEnter = [show] { show(true); };
        mSkipButton->mOnMouseLeave = [show] { show(false); };
    }
    // Started with or without a skip button, because OnMouseUpAt compares this timer with the skip
    // ranges.
    StartTimer(kTimerName);
}

bool Cutscene::LoadDefinition(const std::string& path)
{
    return CutsceneReader::ReadFile(path, mDefinition);
}

bool Cutscene::LoadDefinitionOrWarn()
{
    if (LoadDefinition(msPath))
        return true;
    if (mHost != nullptr)
        mHost->ShowMessageBox(L"Błąd parsowania xml", L"Błąd");
    return false;
}

void Cutscene::Start()
{
    // PlayPart adds one before it plays, so -1 leads to part 0.
    miCurrentPart = -1;
    mbPlaying = true;
    PlayPart();
}

void Cutscene::PlayPart()
{
    // Drops the pending switch, so the part entered now cannot be cut short by the timing of the
    // one before.
    if (mNextPartCommand)
    {
        mCommands.RemoveCommand(mNextPartCommand);
        mNextPartCommand.reset();
    }
    const int count = static_cast<int>(mDefinition.mParts.size());
    // The pictures of the part being left give back their extra buffers; on the first call, with
    // -1, there is none.
    if (miCurrentPart >= 0 && miCurrentPart < count)
        ReleasePictures(mDefinition.mParts[static_cast<std::size_t>(miCurrentPart)]);
    ++miCurrentPart;
    if (!mbPlaying || miCurrentPart < 0 || miCurrentPart > count)
        return;
    // With three parts, the call after part 2 counts up to 3, goes back to 2 and finishes. A
    // definition without parts finishes on the first call and leaves the index at -1.
    if (miCurrentPart == count)
    {
        // The last part stays on screen.
        miCurrentPart = count - 1;
        Finish();
        return;
    }
    // Commands still waiting from the previous part must not run on into this one. This is not
    // reached after the last part, whose commands may therefore run to their end.
    for (const CommandPtr& command : mPartCommands)
        mCommands.RemoveCommand(command);
    mPartCommands.clear();
    Frame& part = mDefinition.mParts[static_cast<std::size_t>(miCurrentPart)];
    mNextPartCommand = mCommands.AddCommand([this] { PlayPart(); }, 0.0f, part.mfTime);
    ScheduleFrames(part);
    ScheduleTexts(part);
}

Cutscene::CommandPtr Cutscene::AddPartCommand(const CommandPtr& command)
{
    // The handle is kept so that PlayPart can remove the command when the part changes; a null
    // command is passed through but not stored.
    if (command)
        mPartCommands.push_back(command);
    return command;
}

void Cutscene::ScheduleTexts(Frame& part)
{
    for (const boost::shared_ptr<FrameText>& text : part.mTexts)
    {
        if (!text->mText)
            continue;
        text->mFader = text->mText->GetFader();
        // A text with neither a fade nor a showing time is simply opaque from the start of the
        // part, and its delay is not used.
        if (text->mfFadingTime + text->mfTime <= 0.0f)
        {
            text->mFader->SetAlpha(1.0f);
            continue;
        }
        if (text->mfFadingTime == 0.0f)
            text->mfFadingTime = 0.001f;
        // With delay 1, fade 0.5 and time 3, the text fades in from 1 to 1.5, stays until 4.5 and
        // is gone at 5.
        AddPartCommand(::AddFadeCommand(text->mFader, mCommands, true, text->mfFadingTime, text->mfDelay));
        AddPartCommand(::AddFadeByCommand(text->mFader, mCommands, -1.0f, text->mfFadingTime,
                                          text->mfDelay + text->mfFadingTime + text->mfTime));
    }
}

void Cutscene::ScheduleFrames(Frame& frame)
{
    for (const boost::shared_ptr<FrameBase>& entry : frame.mFrames)
    {
        FrameBase& base = *entry;
        auto* picture = dynamic_cast<FrameImage*>(&base);
        // A focus picture gets no fades, and DrawFrame does not draw it.
        if (picture != nullptr && !picture->mbFocus && picture->mImage)
            SchedulePicture(*picture);
        ScheduleMoves(base);
        ScheduleZooms(base);
        ScheduleRotations(base);
        if (picture != nullptr && picture->mImage)
        {
            // The commands hold the node by shared pointer, so it outlives them.
            const boost::shared_ptr<Plox::TImageExRenderable> node = picture->mImage;
            // A time of -1 means that the animation is not started, or below not stopped, by a
            // command.
            if (picture->mfStartAnimTime != -1.0f)
                AddPartCommand(AddCommand([node] { node->Play(); }, picture->mfStartAnimTime));
            if (picture->mfStopAnimTime != -1.0f)
                AddPartCommand(AddCommand([node] { node->StopAnimation(); }, picture->mfStopAnimTime));
        }
        // Sounds are not recorded as part commands, so PlayPart does not remove them when the part
        // changes.
        if (auto* sound = dynamic_cast<FrameSound*>(&base))
            PlaySoundNamedDelayed(sound->mfDelay, sound->msSoundId, sound->miBalance, sound->mdVolume,
                                  sound->mbLooping, sound->mfTime, sound->mbFadeOut);
        // A clip is an entry and a frame at once: its own transform was scheduled above, and its
        // contents are scheduled here by the same rules.
        if (auto* clip = dynamic_cast<ClipCutscene*>(&base))
            ScheduleFrames(*clip);
    }
}

void Cutscene::SchedulePicture(FrameImage& picture)
{
    picture.mFader = picture.mImage->GetFader();
    Plox::TFader& fader = *picture.mFader;
    // With no times at all the picture is opaque for the whole part and gets no fade and no
    // release command.
    if (picture.mfFadeOutTime + picture.mfFadeInTime + picture.mfTime <= 0.0f)
    {
        fader.SetAlpha(1.0f);
        return;
    }
    // Due at once and without a fade-in, the picture is made opaque directly instead of waiting
    // for a command to run.
    if (picture.mfFadeInTime == 0.0f && picture.mfDelay == 0.0f)
        fader.SetAlpha(1.0f);
    else
    {
        if (picture.mfFadeInTime == 0.0f)
            picture.mfFadeInTime = 0.001f;
        // Keeps the picture invisible until its delay has passed and the fade-in begins.
        fader.SetAlpha(0.0f);
        AddPartCommand(
            ::AddFadeCommand(picture.mFader, mCommands, true, picture.mfFadeInTime, picture.mfDelay));
    }
    if (picture.mfFadeOutTime == 0.0f)
        picture.mfFadeOutTime = 0.001f;
    // With delay 2, fade-in 1, time 4 and fade-out 0.5, the picture appears from 2 to 3, starts to
    // fade at 7 and is gone at 7.5; its buffers are released at 7.51, just after the fade.
    const float shown = picture.mfFadeInTime + picture.mfDelay + picture.mfTime;
    AddPartCommand(::AddFadeByCommand(picture.mFader, mCommands, -1.0f, picture.mfFadeOutTime, shown));
    const FrameImage* held = &picture;
    AddPartCommand(AddCommand([held] { ReleasePicture(*held); }, shown + picture.mfFadeOutTime + 0.01f));
}

void Cutscene::ScheduleMoves(FrameBase& frame)
{
    if (!frame.mTransform)
        return;
    const boost::shared_ptr<Plox::TTransform> transform = frame.mTransform;
    for (ImageMove& move : frame.mMoves)
    {
        // The commands keep a plain pointer to this move, so the list must not change while they
        // are waiting.
        ImageMove* held = &move;
        const float d = move.mfDelay;
        const float a = move.mfAccelTime;
        const float t = move.mfTime;
        const float s = move.mfSlowdownTime;
        // The phases follow one another: with delay 1, acceleration 0.5, time 2 and slowdown 0.5,
        // the speed rises from 1 to 1.5, holds until 3.5 and falls to zero at 4. A phase of zero
        // length is left out and the next one moves up.
        if (a > 0.0f)
            AddPartCommand(mCommands.AddUpdateCommand(
                [held, transform](float dt) {
                    held->Update(*transform, dt, 0.0f, 0.0f, held->mfSpeedX, held->mfSpeedY,
                                 held->mfAccelTime);
                },
                a, d));
        if (t > 0.0f)
            AddPartCommand(AddMoveController(transform, move.mfSpeedX, move.mfSpeedY, t, d + a, false));
        if (s > 0.0f)
        {
            // Speeding up and slowing down share one ImageMove and its Update, so what the first
            // phase left in it is reset before the second.
            AddPartCommand(AddCommand([held] { held->Reset(); }, d + a + t));
            AddPartCommand(mCommands.AddUpdateCommand(
                [held, transform](float dt) {
                    held->Update(*transform, dt, held->mfSpeedX, held->mfSpeedY, 0.0f, 0.0f,
                                 held->mfSlowdownTime);
                },
                s, d + a + t));
        }
    }
}

void Cutscene::ScheduleZooms(FrameBase& frame)
{
    if (!frame.mTransform)
        return;
    const boost::shared_ptr<Plox::TTransform> transform = frame.mTransform;
    // The targets are absolute, taken in file order whatever the delays.
    float current = transform->GetScale().x;
    for (const CutsceneZoom& zoom : frame.mZooms)
    {
        // The controllers add to the scale, so each absolute target becomes a difference from the
        // one before: from 1, the targets 2 and 1.5 give +1 and -0.5. Over a time of 4, +1 is
        // applied at 0.25 per unit.
        const float change = zoom.mfScale - current;
        // A very short zoom is applied in one step, which also keeps a zero time out of the
        // division below.
        if (zoom.mfTime <= 0.001f)
            AddPartCommand(
                AddCommand([transform, change] { transform->AddScaleUniform(change); }, zoom.mfDelay));
        else
            AddPartCommand(
                AddScaleController(transform, change / zoom.mfTime, zoom.mfTime, zoom.mfDelay, false));
        current = zoom.mfScale;
    }
}

void Cutscene::ScheduleRotations(FrameBase& frame)
{
    if (!frame.mTransform)
        return;
    const boost::shared_ptr<Plox::TTransform> transform = frame.mTransform;
    for (const CutsceneRotation& rotation : frame.mRotations)
    {
        // Unlike a zoom, a rotation is relative: 90 degrees over a time of 3 turns by 30 per unit,
        // on top of whatever earlier rotations did.
        const float angle = rotation.mfAngle;
        if (rotation.mfTime <= 0.001f)
            AddPartCommand(
                AddCommand([transform, angle] { transform->RotateDegrees(angle); }, rotation.mfDelay));
        else
            AddPartCommand(AddRotationController(transform, angle / rotation.mfTime, rotation.mfTime,
                                                 rotation.mfDelay, false));
    }
}

void Cutscene::ReleasePictures(const Frame& part)
{
    for (const boost::shared_ptr<FrameBase>& entry : part.mFrames)
        if (const auto* picture = dynamic_cast<const FrameImage*>(entry.get()))
            ReleasePicture(*picture);
}

void Cutscene::ReleasePicture(const FrameImage& picture)
{
    if (!picture.mImage)
        return;
    // Only a DDImage has these buffers; for another kind, or no image, a trace line is written and
    // nothing is released.
    if (auto* image = dynamic_cast<Plox::DDImage*>(picture.mImage->GetImage()))
        image->FreeExtraBuffers();
    else
        TraceString("Image nie jest DDImage'em");
}

void Cutscene::Finish()
{
    // From here on PlayPart schedules nothing more.
    mbPlaying = false;
    if (mbFading)
    {
        const float time = FadeOut();
        // The command does nothing itself; it only lasts as long as the fade, so that its finish
        // handlers run once the screen is covered.
        const CommandPtr command = AddCommand([] {}, time);
        if (mFinishCallback)
        {
            command->AddOnFinish(mFinishCallback);
            // Cleared so that a second call cannot run the callback again.
            mFinishCallback.clear();
        }
        command->AddOnFinish(
            [this]
            {
                if (mHost != nullptr)
                    mHost->RemoveScreenDeferred(this);
            });
        return;
    }
    if (mFinishCallback)
    {
        // The callback may remove or even destroy this screen: nothing is touched after it.
        const FinishCallback callback = mFinishCallback;
        // The local copy keeps the function alive during the call even if the screen, and this
        // member with it, is destroyed. Without fading, removing the screen is left to the
        // callback; only a cutscene without one removes itself below.
        mFinishCallback.clear();
        callback();
        return;
    }
    if (mHost != nullptr)
        mHost->RemoveScreenDeferred(this);
}

void Cutscene::OnSkip(ActiveObject& button)
{
    // An inactive button takes no more clicks, so the cutscene finishes once.
    button.mSetActive(false);
    Finish();
}

void Cutscene::Exit()
{
    // Unlike Finish, this pops the screen after the fade and does not run the finish callback.
    const float time = FadeOut();
    AddCommand(
        [this]
        {
            if (mHost != nullptr)
                mHost->PopScreenDeferred();
        },
        time);
}

// Keys do nothing here; skipping goes through the button or a mouse click.
void Cutscene::OnKeyPressed(int /*virtualKey*/) {}

void Cutscene::OnMouseUpAt(int /*x*/, int /*y*/)
{
    const float now = GetTimerTime(kTimerName);
    for (const auto& [begin, end] : mDefinition.mSkipRanges)
    {
        // The bounds are exclusive, so a click exactly at a range's end does not skip it again.
        if (begin < now && now < end)
        {
            SetTimerTime(kTimerName, end);
            // The commands must jump as far as the timer, or later skip ranges would no longer
            // match the picture. In a range from 2 to 10, a click at 4 sets the timer to 10 and
            // moves the commands on by 6.
            mCommands.Update(end - now);
            return;
        }
    }
}

void Cutscene::Paint(Plox::Graphics* g)
{
    // The cutscene plays over black: the frame is not cleared before the screens paint it, so
    // whatever a part leaves uncovered would still show the part before it (or the screen below).
    const Plox::Color saved = g->GetColor();
    g->SetColor(Plox::Color(0, 0, 0, 255));
    g->FillRect(0, 0, mHost != nullptr ? mHost->GetWidth() : kScreenWidth,
                mHost != nullptr ? mHost->GetHeight() : kScreenHeight);
    g->SetColor(saved);
    const int count = static_cast<int>(mDefinition.mParts.size());
    if (miCurrentPart >= 0 && miCurrentPart < count)
        DrawFrame(g, mDefinition.mParts[static_cast<std::size_t>(miCurrentPart)], Plox::PloxMatrix3());
    // The scene with the skip button goes over the part, and the base class paints last, on top of
    // both.
    if (mActiveSubGame != nullptr && mActiveSubGame->mScene)
        mActiveSubGame->mScene->Draw(g);
    TakeUseGamesBase::Paint(g);
}

void Cutscene::DrawFrame(Plox::Graphics* g, const Frame& frame, const Plox::PloxMatrix3& matrix)
{
    for (const boost::shared_ptr<FrameBase>& entry : frame.mFrames)
    {
        if (const auto* picture = dynamic_cast<const FrameImage*>(entry.get()))
        {
            if (picture->mImage && !picture->mbFocus)
                picture->mImage->Draw(g, matrix * picture->mTransform->GetLocalMatrix());
        }
        else if (const auto* clip = dynamic_cast<const ClipCutscene*>(entry.get()))
            DrawFrame(g, *clip, matrix * clip->mTransform->GetLocalMatrix());
    }
    // Texts come after the pictures and clips of their frame, so they lie over them.
    for (const boost::shared_ptr<FrameText>& text : frame.mTexts)
        DrawText(g, *text, matrix);
}

void Cutscene::DrawText(Plox::Graphics* g, const FrameText& text, const Plox::PloxMatrix3& matrix)
{
    if (!text.mText)
        return;
    // The text node draws its image centred on its origin (the reader cleared the node's own
    // offsets), so an unscaled text is centred on its position.
    const Plox::PloxMatrix3 placed = matrix * text.mTransform->GetLocalMatrix();
    if (text.mbDarkBackground)
    {
        const boost::shared_ptr<Plox::Image>& image = text.mText->GetImage();
        const float w = image ? float(image->GetWidth()) : 0.0f;
        const float h = image ? float(image->GetHeight()) : 0.0f;
        const Plox::PloxVector2 centre = placed.TransformPoint(0.0f, 0.0f);
        // The background fades with its text at half its strength: a full alpha of 1 gives 127. A
        // text without a fader gets a fixed 100.
        const int alpha = text.mFader ? int(text.mFader->GetAlpha() * 255.0f * 0.5f) : 100;
        const Plox::Color saved = g->GetColor();
        g->SetColor(Plox::Color(0, 0, 0, alpha));
        // The box is 4 wider than the image on each side: a 100 by 20 image centred at 400, 300
        // gives a 108 by 28 box at 346, 286. Only its centre follows the matrix, not its size.
        g->FillRect(int(centre.x - (w + 8.0f) / 2.0f), int(centre.y - (h + 8.0f) / 2.0f), int(w + 8.0f),
                    int(h + 8.0f));
        g->SetColor(saved);
    }
    text.mText->Draw(g, placed);
}
