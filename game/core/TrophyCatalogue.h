#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class PlayerProfile;

// The trophy definitions file: a scene file whose variables override the built-in thresholds.
inline constexpr const char* kTrophyDefinitionsFile = "properties\\Trophies.xml";

// Gives the profile every one of the nineteen catalogue trophies (ids 0 to 18) that it does not
// have yet, in id order. Thresholds come from the definitions file, each missing one (or all of
// them, when the file is missing or broken) from its built-in default; points come from the
// application's points table. Trophies the profile has keep their state. Nothing without a
// profile.
void CreateTrophies(const boost::shared_ptr<PlayerProfile>& profile,
                    const std::string& definitionsFile = kTrophyDefinitionsFile);

// The end of the story: every trophy that is not finished (failed ones too) is replaced by a
// fresh one. The finished trophies stay first, in their order, followed by the new ones in id
// order.
void ResetUnfinishedTrophies(const boost::shared_ptr<PlayerProfile>& profile,
                             const std::string& definitionsFile = kTrophyDefinitionsFile);
