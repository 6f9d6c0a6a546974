/*
 * Builds the catalogue trophies and offers them to the profile in id order. Each entry reads its
 * thresholds from the definitions scene with a built-in default, takes its points from the
 * application's table and passes the new trophy through Add, which labels it before the profile
 * receives it. A reset removes the unfinished trophies first and then runs the same creation,
 * which fills the gaps and leaves the finished ones as they are.
 */
#include "game/core/TrophyCatalogue.h"

#include "framework/app/PloxAppBase.h"
#include "framework/scene/Scene.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProgressTrophies.h"
#include "game/core/TimeTrophies.h"

#include <limits>

namespace
{
// The points of a key in the application's points table: 1 without an application, -66 for an
// unknown key.
int PointsOf(const char* key)
{
    const Plox::PloxAppBase* app = Plox::GetApp();
    return app != nullptr ? app->GetGlobalIntVar(key) : 1;
}

int IntVar(const Scene& scene, const char* name, int fallback)
{
    // The fallback is both the starting value and an argument, so the default holds even if the
    // scene leaves value untouched when the variable is missing.
    int value = fallback;
    scene.GetIntVar(name, value, fallback);
    return value;
}

float FloatVar(const Scene& scene, const char* name, float fallback)
{
    float value = fallback;
    scene.GetFloatVar(name, value, fallback);
    return value;
}

void Add(PlayerProfile& profile, const boost::shared_ptr<TrophyBase>& trophy, int id, const char* desc,
         const char* icon)
{
    // A new trophy carries the id -1 and placeholder texts until these calls, so they come before
    // it is handed to the profile.
    trophy->SetDescriptionId(desc);
    trophy->SetIconId(icon);
    trophy->SetID(id);
    profile.AddTrophyIfMissing(trophy);
}

template <class T, class... Args> boost::shared_ptr<TrophyBase> Make(Args&&... args)
{
    // Returned as a base pointer so that Add can take the different kinds; the shared pointer is
    // made from a T*, so it also deletes the object as a T.
    return boost::shared_ptr<TrophyBase>(new T(std::forward<Args>(args)...));
}
} // namespace

void CreateTrophies(const boost::shared_ptr<PlayerProfile>& profile, const std::string& definitionsFile)
{
    if (!profile)
        return;
    // A missing or broken file is logged by the scene reader; whatever was not read keeps its default.
    const boost::shared_ptr<Scene> scene = Scene::Create();
    scene->LoadScene(definitionsFile);
    const Scene& defs = *scene;
    PlayerProfile& p = *profile;

    // The first of three trophies of one class with rising counts, 7, 14 and 30 by default. The
    // name id doubles as the variable that holds the count, while the points are looked up under a
    // key of their own.
    Add(p,
        Make<ArchTrophy>(PointsOf("JUNIOR_ARCH_TROPHY"), "TROPHIES_ARCH1", IntVar(defs, "TROPHIES_ARCH1", 7)),
        0, "TROPHIES_ARCH1_INFO", "IMAGE_TROP_ARCH1");
    Add(p,
        Make<ArchTrophy>(PointsOf("EXPERIENCED_ARCH_TROPHY"), "TROPHIES_ARCH2",
                         IntVar(defs, "TROPHIES_ARCH2", 14)),
        1, "TROPHIES_ARCH2_INFO", "IMAGE_TROP_ARCH2");
    Add(p,
        Make<ArchTrophy>(PointsOf("MASTER_ARCH_TROPHY"), "TROPHIES_ARCH3",
                         IntVar(defs, "TROPHIES_ARCH3", 30)),
        2, "TROPHIES_ARCH3_INFO", "IMAGE_TROP_ARCH3");
    Add(p, Make<AAFATrophy>(PointsOf("TRAP_MASTER_TROPHY"), IntVar(defs, "TROPHIES_TRAP", 2)), 3,
        "TROPHIES_TRAP_INFO", "IMAGE_TROP_TRAP");
    Add(p, Make<SlidersTrophy>(PointsOf("SLIDERS_MASTER_TROPHY"), IntVar(defs, "TROPHIES_SLIDERS", 3)), 4,
        "TROPHIES_SLIDERS_INFO", "IMAGE_TROP_SLIDERS");
    {
        // By default 2 wins are needed from 2 chances, so one loss fails the trophy: after a
        // first-game loss, 1 chance is left for 2 wins.
        const float time = FloatVar(defs, "TROPHIES_LABIRYNTH_TIME", 120.0f);
        const int count = IntVar(defs, "TROPHIES_LABIRYNTH_COUNT", 2);
        const int occurs = IntVar(defs, "TROPHIES_LABIRYNTH_OCCURS", 2);
        Add(p,
            Make<EMUTTrophy>(PointsOf("LABIRYNTH_MASTER_TROPHY"), "TROPHIES_LABIRYNTH", "TLabirynth", time,
                             count, occurs),
            5, "TROPHIES_LAB_INFO", "IMAGE_TROP_LABIRYNTH");
    }
    {
        // By default no time limit: only the count and the chances matter.
        const float time = FloatVar(defs, "TROPHIES_TUBE_TIME", std::numeric_limits<float>::max());
        // One win from three chances by default: after two losses 1 chance is left for 1 win,
        // which is enough; a third loss leaves 0 < 1 and fails the trophy.
        const int count = IntVar(defs, "TROPHIES_TUBE_COUNT", 1);
        const int occurs = IntVar(defs, "TROPHIES_TUBE_OCCURS", 3);
        Add(p,
            Make<EMUTTrophy>(PointsOf("TUBE_DRAFTING_MASTER_TROPHY"), "TROPHIES_TUBE", "TRotateGame", time,
                             count, occurs),
            6, "TROPHIES_TUBE_INFO", "IMAGE_TROP_TUBE");
    }
    {
        // The chances here are level results, not whole games. With 12 wins needed from 12
        // chances, one lost level is already too many: after 5 wins and a loss, 6 chances remain
        // for 7 wins.
        const float time = FloatVar(defs, "TROPHIES_RIDDLE_TIME", 80.0f);
        const int count = IntVar(defs, "TROPHIES_RIDDLE_COUNT", 12);
        const int occurs = IntVar(defs, "TROPHIES_RIDDLE_OCCURS", 12);
        Add(p, Make<ELUTTrophy>(PointsOf("RIDDLE_MASTER_TROPHY"), time, count, occurs), 7,
            "TROPHIES_RIDDLE_INFO", "IMAGE_TROP_RIDDLE");
    }
    Add(p,
        Make<NoMistakeTrophy>(PointsOf("SOUNDS_MASTER_TROPHY"), "TROPHIES_SOUNDS",
                              IntVar(defs, "TROPHIES_SOUNDS", 11), "TH1OrderGame"),
        8, "TROPHIES_SOUNDS_INFO", "IMAGE_TROP_SOUNDS");
    Add(p,
        Make<NoMistakeTrophy>(PointsOf("CRYSTAL_CANNOISSEUR_TROPHY"), "TROPHIES_CRYS",
                              IntVar(defs, "TROPHIES_CRYS", 3), "TMemoBoard"),
        9, "TROPHIES_CRYS_INFO", "IMAGE_TROP_CRYST");
    {
        const int count = IntVar(defs, "TROPHIES_FISH", 8);
        const int occurs = IntVar(defs, "TROPHIES_FISH_OCCURS", 16);
        Add(p, Make<FishTrophy>(PointsOf("FISH_EXPERT_TROPHY"), count, occurs), 10, "TROPHIES_FISH_INFO",
            "IMAGE_TROP_FISH");
    }
    {
        // The limit applies to the sum of the winning times; with the default count of 1, that sum
        // is the time of a single win.
        const float time = FloatVar(defs, "TROPHIES_WHEEL_TIME", 300.0f);
        const int count = IntVar(defs, "TROPHIES_WHEEL_COUNT", 1);
        Add(p, Make<AMUTTrophy>(PointsOf("WHEEL_MASTER_TROPHY"), time, count), 11, "TROPHIES_WHEEL_INFO",
            "IMAGE_TROP_WHEEL");
    }
    // "TROPHIES_HUNTER1" names the trophy and also holds its time limit.
    Add(p,
        Make<HoUnderTimeTrophy>(PointsOf("JUNIOR_TREASURE_HUNTER_TROPHY"),
                                FloatVar(defs, "TROPHIES_HUNTER1", 60.0f)),
        12, "TROPHIES_HUNTER1_INFO", "IMAGE_TROP_HUNTER1");
    {
        // Unlike the wheel limit, this one applies to each list separately: three lists of 200
        // seconds pass the default of 300, although they add up to 600.
        const float time = FloatVar(defs, "TROPHIES_HUNTER2_TIME", 300.0f);
        const int count = IntVar(defs, "TROPHIES_HUNTER2_COUNT", 3);
        Add(p, Make<AllHoUnderTimeTrophy>(PointsOf("MASTER_TREASURE_HUNTER_TROPHY"), time, count), 13,
            "TROPHIES_HUNTER2_INFO", "IMAGE_TROP_HUNTER2");
    }
    Add(p,
        Make<MayaTrophy>(PointsOf("MAYA_JUNIOR_TROPHY"), "TROPHIES_MAYA1",
                         IntVar(defs, "TROPHIES_MAYA1", 10)),
        14, "TROPHIES_MAYA1_INFO", "IMAGE_TROP_MAYA1");
    Add(p,
        Make<MayaTrophy>(PointsOf("MAYA_MASTER_TROPHY"), "TROPHIES_MAYA2",
                         IntVar(defs, "TROPHIES_MAYA2", 40)),
        15, "TROPHIES_MAYA2_INFO", "IMAGE_TROP_MAYA2");
    Add(p, Make<TracesTrophy>(PointsOf("EAGLE_EYE_TROPHY"), IntVar(defs, "TROPHIES_EAGLE", 4)), 16,
        "TROPHIES_EAGLE_INFO", "IMAGE_TROP_EAGLE");
    {
        // The limit covers the locations together: times of 50 and 60 seconds give 110 and pass
        // the default of 120, while 50 and 70 reach it and start the count again.
        const float time = FloatVar(defs, "TROPHIES_RUNNER_TIME", 120.0f);
        const int count = IntVar(defs, "TROPHIES_RUNNER_COUNT", 2);
        Add(p, Make<SpeedTrophy>(PointsOf("RUNNER_TROPHY"), "TROPHIES_RUNNER", time, count), 17,
            "TROPHIES_RUNNER_INFO", "IMAGE_TROP_RUNNER");
    }
    {
        // The default allows the same average as the runner trophy, 60 seconds a location (300 / 5
        // and 120 / 2), but it has to be kept up over five locations.
        const float time = FloatVar(defs, "TROPHIES_SPRINTER_TIME", 300.0f);
        const int count = IntVar(defs, "TROPHIES_SPRINTER_COUNT", 5);
        Add(p, Make<SpeedTrophy>(PointsOf("SPRINTER_TROPHY"), "TROPHIES_SPRINTER", time, count), 18,
            "TROPHIES_SPRINTER_INFO", "IMAGE_TROP_SPRINTER");
    }
}

void ResetUnfinishedTrophies(const boost::shared_ptr<PlayerProfile>& profile,
                             const std::string& definitionsFile)
{
    if (!profile)
        return;
    profile->RemoveTrophiesIf(
        [](const Trophy& trophy)
        {
            // The profile holds its trophies as Trophy, which has no finished state to ask for,
            // hence the cast. One that is not a TrophyBase counts as unfinished and is removed
            // too.
            const auto* base = dynamic_cast<const TrophyBase*>(&trophy);
            return base == nullptr || !base->IsFinished();
        });
    // Has to follow the removal: creation adds only what is missing, so an unfinished trophy still
    // in the profile would keep its old progress or failure.
    CreateTrophies(profile, definitionsFile);
}
