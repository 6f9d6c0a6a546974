#pragma once

#include "framework/base/SoundManager.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/GameClock.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GameCoreState.h"
#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

#include <boost/serialization/base_object.hpp>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ScreenTest
{
// A sound instance that records how it was stopped.
class FakeSound : public Plox::SoundInstance
{
public:
    explicit FakeSound(int id) : mId(id) {}
    // Releasing only sets a flag, so the object can still be inspected afterwards. Stop and Pause
    // change nothing, which means IsPlaying stays true until Release.
    void Release() override { released = true; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    double GetLength() override { return 1.0; }
    bool Play(bool, bool) override { return true; }
    void Stop() override {}
    void Pause() override {}
    bool IsPlaying() override { return !released; }
    bool IsReleased() override { return released; }
    double GetVolume() override { return 1.0; }
    void UpdateFadeOut() override {}
    void SetFadeOutStep(float step) override { fadeStep = step; }

    int mId;
    bool released = false;
    float fadeStep = 0.0f;
};

// The application as a screen sees it, recording every request.
class RecordingScreenHost : public ScreenHost
{
public:
    RecordingScreenHost() : manager(nullptr) {}

    void EnableElapsedUpdates() override { elapsedUpdates = true; }
    Plox::WidgetManager* GetWidgetManager() override { return &manager; }
    int GetWidth() const override { return 1024; }
    int GetHeight() const override { return 768; }
    void GetMousePosition(int& x, int& y) const override
    {
        x = mouseX;
        y = mouseY;
    }
    std::wstring LookupText(const std::string& id) override
    {
        const auto found = texts.find(id);
        return found != texts.end() ? found->second : std::wstring();
    }
    // A variable the test has not set reads as -66, not 0, so leaving one out of the table differs
    // from setting it to zero.
    int GetGlobalIntVar(const std::string& name) override
    {
        const auto found = intVars.find(name);
        return found != intVars.end() ? found->second : -66;
    }
    // A negative id, such as the -1 FindSoundId gives for an unknown name, returns null and
    // records nothing. Other ids are recorded twice: the instance in sounds and the id with its
    // loop flag in played.
    Plox::SoundInstance* PlaySoundId(int id, int, double, bool looped) override
    {
        if (id < 0)
            return nullptr;
        // Each sound is allocated on its own, so the pointers handed out stay valid when the
        // vector grows.
        sounds.push_back(std::make_unique<FakeSound>(id));
        played.push_back({id, looped});
        return sounds.back().get();
    }
    // The host still owns the instance after this; a null instance is accepted and ignored.
    void ReleaseSoundInstance(Plox::SoundInstance* instance) override
    {
        if (instance != nullptr)
            instance->Release();
    }
    int FindSoundId(const std::string& name) override
    {
        const auto found = soundIds.find(name);
        return found != soundIds.end() ? found->second : -1;
    }
    Plox::Image* FindImage(const std::string& id) override
    {
        const auto found = images.find(id);
        return found != images.end() ? found->second : nullptr;
    }
    PFX::pfxParticleSystem* FindParticle(const std::string& name) override
    {
        const auto found = particles.find(name);
        return found != particles.end() ? found->second : nullptr;
    }
    void SetMouseIgnored(bool ignored) override { mouseIgnored = ignored; }
    // A warp without confine leaves an earlier confinement in place; only ReleaseMouseConfinement
    // clears it.
    void WarpMouse(int x, int y, bool confine) override
    {
        warps.push_back({x, y});
        if (confine)
            confined = true;
    }
    void ReleaseMouseConfinement() override { confined = false; }
    void PopToBottomScreen() override { ++popsToBottom; }
    // The request is only noted. The screen stays on the manager until the test detaches it.
    void RemoveScreenDeferred(Plox::Widget* screen) override { removed.push_back(screen); }
    // Reports failure for each path, so a caller sees the file as not loaded although the request
    // was recorded.
    bool LoadTextProperties(const std::string& path, bool) override
    {
        textFiles.push_back(path);
        return false;
    }
    void SetCursorImage(int number, Plox::Image* image) override { cursorImages[number] = image; }
    Plox::Image* GetCursorImage(int number) const override
    {
        const auto found = cursorImages.find(number);
        return found != cursorImages.end() ? found->second : nullptr;
    }
    void SelectCursor(int number) override { cursor = number; }
    bool UsesCustomCursors() const override { return customCursors; }

    struct Played
    {
        int id;
        bool looped;
    };

    Plox::WidgetManager manager;
    bool elapsedUpdates = false;
    int mouseX = 0;
    int mouseY = 0;
    std::map<std::string, int> intVars;
    std::map<std::string, std::wstring> texts;
    std::map<std::string, int> soundIds;
    std::map<std::string, Plox::Image*> images;
    // Three 20 x 20 white pictures named "<base>.tex", "<base>.icon" and "<base>.lay" (an item's
    // texture, icon and lying picture), kept by the host; gives them back in that order.
    std::vector<Plox::MemoryImage*> AddItemPictures(const std::string& base)
    {
        std::vector<Plox::MemoryImage*> added;
        for (const char* kind : {".tex", ".icon", ".lay"})
        {
            const std::vector<std::uint32_t> pixels(20 * 20, 0xFFFFFFFFu);
            // The picture lives in its own allocation, so the reference and the raw pointers in
            // images and added survive later growth of ownedImages.
            Plox::MemoryImage& image = *ownedImages.emplace_back(std::make_unique<Plox::MemoryImage>());
            image.SetBits(pixels.data(), 20, 20, true);
            // With base "key" the three passes register "key.tex", "key.icon" and "key.lay", the
            // names by which FindImage then finds them. Calling again with the same base points
            // those names at the new pictures.
            image.mName = base + kind;
            images[image.mName] = &image;
            added.push_back(&image);
        }
        return added;
    }
    std::vector<std::unique_ptr<Plox::MemoryImage>> ownedImages;
    std::map<std::string, PFX::pfxParticleSystem*> particles;
    std::vector<std::unique_ptr<FakeSound>> sounds;
    std::vector<Played> played;
    bool mouseIgnored = false;
    bool confined = false;
    std::vector<std::pair<int, int>> warps;
    int popsToBottom = 0;
    std::vector<Plox::Widget*> removed;
    std::vector<std::string> textFiles;
    std::map<int, Plox::Image*> cursorImages;
    int cursor = -1;
    bool customCursors = true;
};

// A HUD that records the calls a screen makes; its state is written with the screen.
class RecordingHud : public TMenuIntereface
{
public:
    Plox::TClipContent* Clone() const override { return nullptr; }
    void SetHudMode(int mode) override { hudMode = mode; }
    void RaiseButtons() override {}
    void OnHintUsed() override { ++hintsUsed; }
    void ShowHoleParticles(float x, float y, bool on) override { holeParticles.push_back({x, y, on}); }
    bool IsTemporarilyShown() override { return temporarilyShown; }
    void SetButtonsHidden(bool hidden) override { buttonsHidden = hidden; }
    void PaintHud(Plox::Graphics*) override { ++hudPaints; }
    void AddPoints(int n) override { points += n; }
    void SetPoints(int n) override { points = n; }
    bool CanOpenMenu() override { return canOpenMenu; }
    void FadeNoteButton() override { ++noteFades; }
    void FlyObservationToNote(float, float) override { ++flights; }
    bool IsQuestionScreenShown() override { return false; }
    bool IsVisible() override { return menuOpen; }
    void LoadLayout() override { ++layouts; }
    void OpenInGameMenu(const Callback&) override { menuOpen = true; }
    void CloseInGameMenu() override
    {
        menuOpen = false;
        ++menuCloses;
    }
    void ShowFor(float seconds) override { shownFor.push_back(seconds); }
    void ShowTrophyInfo(const std::wstring& text) override { trophies.push_back(text); }
    // The switch finishes at once: the mode is stored first, so the callback already sees the new
    // one, and an empty callback is skipped.
    void SwitchHudMode(int mode, const Callback& done) override
    {
        hudMode = mode;
        if (done)
            done();
    }
    void Tick() override { ++ticks; }
    void TickDelta(float) override {}
    bool IsFloatingHintShown() override { return false; }
    void SaveState(Plox::BinaryOArchive&) override {}
    void LoadState(Plox::BinaryIArchive&) override {}

    // Only the mode and the points travel with the base part; the counters and lists are left as
    // they are by a load. Saving and loading share this one function, so the order of the fields
    // is the order in the archive.
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TMenuIntereface>(*this);
        ar& hudMode;
        ar& points;
    }

    struct HoleParticles
    {
        float x;
        float y;
        bool on;
    };

    int hudMode = 0;
    int points = 0;
    int hintsUsed = 0;
    bool buttonsHidden = false;
    std::vector<HoleParticles> holeParticles;
    int noteFades = 0;
    int hudPaints = 0;
    int flights = 0;
    bool canOpenMenu = false;
    bool temporarilyShown = false;
    bool menuOpen = false;
    int layouts = 0;
    int menuCloses = 0;
    int ticks = 0;
    std::vector<float> shownFor;
    std::vector<std::wstring> trophies;
};

class RecordingSpawner : public TMenuSpawner
{
public:
    boost::shared_ptr<TMenuIntereface> Spawn(GamesBase&) override
    {
        // Each spawn replaces last, so a test sees the newest HUD only. The extra reference keeps
        // that HUD readable even after its screen is gone.
        last.reset(new RecordingHud);
        return last;
    }
    boost::shared_ptr<RecordingHud> last;
};

// A screen whose Exit fades out and posts FinishExit, as concrete screens do.
class TestScreen : public GamesBase
{
public:
    explicit TestScreen(ScreenHost* host) : GamesBase(host) {}
    const char* GetClassName() const override { return "TestScreen"; }
    // Counts the request and by default leaves the screen loaded; a test sets unloadOnReload to
    // have the content dropped here too.
    void Reload() override
    {
        ++reloads;
        if (unloadOnReload)
            Unload();
    }
    void Exit() override
    {
        BeforeExit();
        // FadeOut returns the time that the fade takes, and the same value delays the command, so
        // FinishExit comes after the fade and not during it. The command captures this, so the
        // screen must still be alive when it runs.
        const float time = FadeOut();
        AddCommand([this] { FinishExit(); }, time);
    }
    void OnEscape() override { ++escapes; }
    void SaveProgress() override { ++saves; }

    bool unloadOnReload = false;
    int reloads = 0;
    int escapes = 0;
    int saves = 0;
};

// Every test starts from the game core's start state, with a 4 x 4 black fade image, a recording
// HUD spawner and a test screen on the host's widget manager.
class ScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // dt 1.0 per update: 0.01 s of screen time; the application clock moves with it.
    void Update(int count = 1);
    // A new test screen added to the manager.
    TestScreen& Push() { return PushAs<TestScreen>(); }
    // The same for a test screen class of the test's own.
    template <class Screen> Screen& PushAs()
    {
        // Screen must derive from TestScreen to fit the list and must be constructible from a host
        // pointer. The list takes its reference before the manager gets the raw pointer, so the
        // returned reference stays good until TearDown or until the test empties the list.
        boost::shared_ptr<Screen> screen(new Screen(&host));
        screen->mSelf = screen;
        screen->SetSceneImage(&fadeImage);
        screens.push_back(screen);
        host.manager.InsertChild(screen.get());
        return *screen;
    }

    // Declared before the screens, so it is destroyed after them; they were built with a pointer
    // to it.
    RecordingScreenHost host;
    Plox::MemoryImage fadeImage;
    boost::shared_ptr<RecordingSpawner> spawner;
    std::vector<boost::shared_ptr<TestScreen>> screens;
    std::vector<std::string> log;
    // Total time in seconds since the start of the test, kept between calls of Update.
    float clock = 0.0f;
};

// After a screen went: each of the buttons still alive is off its parent, nothing is hovered,
// and a move, press and release at (x, y) reach nothing that is gone.
void ExpectButtonsOffTheManager(Plox::WidgetManager& manager,
                                const std::vector<boost::weak_ptr<Plox::ButtonEx>>& buttons, int x, int y);
} // namespace ScreenTest
