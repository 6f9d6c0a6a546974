#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class ActiveObject;
class Item;
class MinigamePointer;
class Scene;

// Location J, the hall of the statues: ten stone pieces lie in J1 and fit seven of its twelve
// statues; the tenth piece wakes the relief gate, whose hidden-object search (J_HO) opens it;
// through the open gate the player leaves for the second level of the labyrinth, behind which
// location K waits. Three reliefs and the statues give seven notebook observations, and a
// children's trace lies in the hall.
//
// This file holds the class and its saved record (TLocationJ.cpp); the scene set-up and the
// hint list are in TLocationJSetup.cpp, the statues, pieces, reliefs and the trace in
// TLocationJStatues.cpp, and the gate, its search and the hand-over in TLocationJGate.cpp.
class TLocationJ : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationJ";
    static constexpr const char* kSceneFile = "properties\\SceneJ1.xml";
    static constexpr const char* kHoSceneFile = "properties\\SceneJ_HO.xml";
    static constexpr const char* kStringTable = "properties\\localized\\J1.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/J.xml";
    static constexpr const char* kSceneGroup = "MacroJGame";
    static constexpr const char* kLabyrinthGroup = "Labirynth";
    static constexpr const char* kLabyrinthClass = "TLabirynth";
    static constexpr const char* kLabyrinthLevel = "properties\\MinigameInstances\\Labirynth\\2.bin";
    static constexpr const char* kNextLocation = "TLocationK";
    static constexpr int kStatueCount = 12;
    static constexpr int kPieceCount = 10;
    static constexpr int kObservationCount = 6;
    // The statues that take pieces: the first seven.
    static constexpr int kStatuesWithPieces = 7;

    // A new location J of the host's application.
    explicit TLocationJ(ScreenHost* host);
    ~TLocationJ() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The frame's update, then the search's.
    void Tick() override;
    void Unload() override;
    void SetupScenes() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: clicks ---
    void mJ1Observation(ActiveObject& statue);
    void mJ1GateClick(ActiveObject& gate);
    void mJ1TraceClick(ActiveObject& trace);
    void mJ1ReliefClick(ActiveObject& relief);
    // --- registered members: item-use tests ---
    eUseResult mJ1StatUse(ActiveObject& statue, boost::shared_ptr<Item>& item);
    eUseResult mJ1GateUse(ActiveObject& gate, boost::shared_ptr<Item>& item);
    // Fits the held item when it is piece `piece` and the statue of index `statue` takes it.
    bool mJ1PieceFun(boost::shared_ptr<Item>& item, int piece, int statue);
    // --- registered members: steps ---
    void mJ1ShowTrace(ActiveObject& trace, bool silent);
    void mJ1OnHoCompletedDel();
    // The registered step "TLocationJ::mOpenHoSearch": the search opens after its fade.
    void mOpenHoSearch() { OpenSearch(mHOSubgame); }
    // Registered for saved files that name it; bound to nothing.
    void mJ1OnHoCompleted() {}
    void mJ1NextLevelTry();
    void mJ1NextLevel();
    // The labyrinth level holding location K; empty (with a log line) when either cannot be built.
    boost::shared_ptr<GamesBase> BuildLabyrinth();
    void mJ1StartButtonFader();

    // The statue index (number minus 1) of a statue's name "J1Statute<n>"; -1 for a name that
    // is no statue of the hall (another prefix, no number, trailing characters, out of range).
    static int StatueIndex(const std::string& name);
    // Every counter and flag of the puzzle back to zero.
    void ResetProgress();

    // --- for the scripts and tests ---
    sSubGame& GetJ1() { return mSubGameJ1; }
    HOSubgame& GetHoGame() { return mHOSubgame; }
    const boost::shared_ptr<Scene>& GetHintScene() const { return mpHintScene; }

protected:
    // The screen's fade layer goes over every widget before the scene is built.
    bool OnShown() override;
    // Repairs what the commands that a state does not keep would have done.
    void OnStateLoaded() override;
    HOSubgame* GetHoSubgame() override { return &mHOSubgame; }
    boost::shared_ptr<GamesBase> RebuildHandOverTarget(const std::string& className) override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationJ();

private:
    // The steps both constructors share.
    void Construct();

    // --- set-up steps (TLocationJSetup.cpp) ---
    void CreateObjects();
    void CreatePieces();
    void CreateHints();
    void GiveMachete();

    // --- helpers ---
    // A text of J1's variables; empty when missing.
    std::wstring SceneText(const std::string& id) const;
    // A text of the string tables; empty without a host.
    std::wstring StringText(const std::string& id) const;
    // A statue's observation text, "Observation<n>".
    std::wstring ObservationText(int statue) const;
    // The gate's clips and cursor once the tenth piece is in.
    void WakeGate();
    // A state whose counters cannot come from play is refused.
    void CheckLoadedProgress(Plox::BinaryIArchive& ar) const;

    sSubGame mSubGameJ1;
    HOSubgame mHOSubgame;
    boost::shared_ptr<Scene> mpHintScene;
    // The hand-over has begun: a second click during its fade starts no second one (not saved).
    bool mbLeaving = false;

public:
    // Members in the order of the class: the handles the handlers change, then the progress.
    boost::shared_ptr<ActiveObject> mpJ1Gate;
    boost::shared_ptr<ActiveObject> mpJ1Trace;
    boost::shared_ptr<MinigamePointer> mpJ1GateGamePtr;
    boost::shared_ptr<cHintBase> mpGateHint;
    int miStatuePiecesLeft[kStatueCount] = {};
    bool mbObservationMade[kObservationCount] = {};
    bool mbHoCompleted = false;
    bool mbTraceFound = false;
    bool mbReliefsObserved = false;
    int miPiecesPlaced = 0;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationJ, "TLocationJ")
