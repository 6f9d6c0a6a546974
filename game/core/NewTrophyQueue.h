#pragma once

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

// One trophy announcement waiting for the HUD: the text to show (the trophy's localized name)
// and the seconds left before it may be shown. The timer starts at 1.0 and is 0 once the HUD
// shows the text.
struct sNewTrophyInfo
{
    std::wstring sText;
    float fTimer = 1.0f;

    // The record in the location state: the timer, then the text.
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("fTimer", fTimer);
        ar& boost::serialization::make_nvp("sText", sText);
    }
};

using NewTrophyList = std::list<boost::shared_ptr<sNewTrophyInfo>>;

// The process-wide queue of announcements, oldest first. Only the first entry is counted down,
// shown and removed (by the current game screen's update and the HUD's popup); the location
// state saves and restores the whole list.
NewTrophyList& NewTrophyQueue();

// Empties the queue: loading or creating a profile drops what belonged to the previous one.
void ClearNewTrophyQueue();

// Queues an announcement of the text with a one-second wait, logs the moment, and makes the id
// the current profile's newest trophy (when a profile is current).
void AnnounceTrophy(const std::wstring& text, int trophyId);
