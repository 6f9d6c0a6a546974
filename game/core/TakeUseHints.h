#pragma once

#include "game/core/HintConditions.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

class Scene;

// One hint of a take-and-use screen: a useful next action that the screen can point at. The
// screen keeps its hints in order; asking for a hint shows the first one that applies now, and
// each action the player takes is offered to the hints in the same order, where the first that
// matches counts it down. A hint's done state is mirrored into the screen's done table under its
// id, which the hint conditions read.
class TakeUseGamesBase::cHintBase
{
public:
    static constexpr int kPickKind = 0;
    static constexpr int kClickKind = 1;
    static constexpr int kLocationKind = 3;
    static constexpr int kOtherKind = 4;
    static constexpr int kMaxId = static_cast<int>(kHintFlagCount) - 1;

    cHintBase();
    // An id outside 0..kMaxId is logged and becomes kMaxId.
    cHintBase(int id, int count, const boost::shared_ptr<Scene>& scene,
              const boost::shared_ptr<TakeUseGamesBase>& screen, int kind);
    virtual ~cHintBase();

    virtual bool OnItemPicked(const std::string& /*item*/) { return false; }
    virtual bool OnObjectClicked(const std::string& /*object*/) { return false; }
    virtual bool OnItemUsed(const std::string& /*item*/, const std::string& /*target*/) { return false; }
    virtual void SetCount(int count);
    // Shows the hint when it applies now; true when the search for a hint ends here.
    virtual bool Show() = 0;

    void SetDone(bool done);
    bool IsSatisfied() const;
    bool IsSceneShown() const;
    Scene* GetScene() const;
    void SetCondition(const ConditionPtr& condition) { mCondition.mCondition = condition; }
    const ConditionPtr& GetCondition() const { return mCondition.mCondition; }
    boost::shared_ptr<TakeUseGamesBase> GetScreen() const { return mScreen.lock(); }
    void SetScreen(const boost::shared_ptr<TakeUseGamesBase>& screen) { mScreen = screen; }

    int GetId() const { return miId; }
    int GetCount() const { return miCount; }
    int GetKind() const { return miKind; }
    bool IsDone() const { return mbDone; }

    template <class Archive> void serialize(Archive& ar, const unsigned int);

protected:
    // The shared acceptance of an action whose names matched: counts it when the hint is open,
    // satisfied and its scene shown.
    bool Accept();
    // Whether Show may go on: open and satisfied, and for scene-bound kinds its scene shown.
    bool MayShow(bool needScene) const;

    int miId = 0;
    int miCount = 0;
    boost::weak_ptr<Scene> mScene;
    SharedCnd mCondition;
    boost::weak_ptr<TakeUseGamesBase> mScreen;
    bool mbDone = false;
    int miKind = kOtherKind;
};

class TakeUseGamesBase::cPickHint final : public TakeUseGamesBase::cHintBase
{
public:
    cPickHint() = default;
    cPickHint(int id, int count, const boost::shared_ptr<Scene>& scene,
              const boost::shared_ptr<TakeUseGamesBase>& screen, std::string item);
    bool OnItemPicked(const std::string& item) override;
    bool Show() override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    std::string msName;
};

class TakeUseGamesBase::cClickHint final : public TakeUseGamesBase::cHintBase
{
public:
    cClickHint() = default;
    cClickHint(int id, int count, const boost::shared_ptr<Scene>& scene,
               const boost::shared_ptr<TakeUseGamesBase>& screen, std::string object);
    bool OnObjectClicked(const std::string& object) override;
    bool Show() override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    std::string msName;
};

class TakeUseGamesBase::cUseHint final : public TakeUseGamesBase::cHintBase
{
public:
    cUseHint() = default;
    cUseHint(int id, int count, const boost::shared_ptr<Scene>& scene,
             const boost::shared_ptr<TakeUseGamesBase>& screen, std::string item, std::string target);
    bool OnItemUsed(const std::string& item, const std::string& target) override;
    bool Show() override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    std::string msItem;
    std::string msTarget;
};

// Leave through an exit: shown only while some other hint waits behind it (in the target scene
// when one is given). Every location hint shares the last entry of the done table.
class TakeUseGamesBase::cLocationHint final : public TakeUseGamesBase::cHintBase
{
public:
    static constexpr int kLocationHintId = -100;
    static constexpr int kLocationHintCount = 99999;

    cLocationHint() = default;
    cLocationHint(const boost::shared_ptr<Scene>& scene, const boost::shared_ptr<TakeUseGamesBase>& screen,
                  std::string exit, const boost::shared_ptr<Scene>& targetScene);
    bool Show() override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    std::string msExit;
    boost::weak_ptr<Scene> mTargetScene;
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(TakeUseGamesBase::cHintBase)
