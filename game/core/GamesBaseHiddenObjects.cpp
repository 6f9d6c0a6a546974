// The screen's registry of hidden-object lists: weak references to the lists its scene code made,
// which the screen updates every frame and tells of every mouse release.

#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/TakeUseGamesBase.h"

boost::shared_ptr<HiddenObjectsList>
GamesBase::CreateHiddenObjectsList(const boost::shared_ptr<TakeUseGamesBase>& owner, const std::string& name)
{
    if (!owner)
        return {};
    boost::shared_ptr<HiddenObjectsList> list(new HiddenObjectsList(owner, name));
    list->SetSelf(list);
    owner->AddHiddenObjectsList(list);
    return list;
}

namespace
{
using ListEntries = std::vector<boost::weak_ptr<HiddenObjectsList>>;

// Walks from the front, dropping the expired entries met on the way, up to the list's entry;
// the end when the list is not there.
ListEntries::iterator DropExpiredUpTo(ListEntries& entries, const boost::shared_ptr<HiddenObjectsList>& list)
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        const boost::shared_ptr<HiddenObjectsList> entry = it->lock();
        if (!entry)
            it = entries.erase(it);
        else if (entry == list)
            return it;
        else
            ++it;
    }
    return entries.end();
}
} // namespace

void GamesBase::AddHiddenObjectsList(const boost::shared_ptr<HiddenObjectsList>& list)
{
    if (list && DropExpiredUpTo(mHiddenObjectsLists, list) == mHiddenObjectsLists.end())
        mHiddenObjectsLists.push_back(list);
}

void GamesBase::RemoveHiddenObjectsList(const boost::shared_ptr<HiddenObjectsList>& list)
{
    const auto found = DropExpiredUpTo(mHiddenObjectsLists, list);
    if (found != mHiddenObjectsLists.end())
        mHiddenObjectsLists.erase(found);
}

boost::shared_ptr<HiddenObjectsList> GamesBase::FindHiddenObjectsList(const std::string& name) const
{
    for (const boost::weak_ptr<HiddenObjectsList>& entry : mHiddenObjectsLists)
    {
        const boost::shared_ptr<HiddenObjectsList> list = entry.lock();
        if (list && list->GetName() == name)
            return list;
    }
    return {};
}

void GamesBase::ForEachHiddenObjectsList(void (HiddenObjectsList::*step)())
{
    // A copy: a list that finishes may change the registry.
    const std::vector<boost::weak_ptr<HiddenObjectsList>> lists = mHiddenObjectsLists;
    for (const boost::weak_ptr<HiddenObjectsList>& entry : lists)
        if (const boost::shared_ptr<HiddenObjectsList> list = entry.lock())
            ((*list).*step)();
}

void GamesBase::UpdateHiddenObjectsLists()
{
    ForEachHiddenObjectsList(&HiddenObjectsList::Update);
}

void GamesBase::ReportReleaseToHiddenObjectsLists()
{
    ForEachHiddenObjectsList(&HiddenObjectsList::OnWrongClick);
}
