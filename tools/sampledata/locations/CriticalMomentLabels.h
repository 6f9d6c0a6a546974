#pragma once

#include <string>

// The words a critical moment's picture shows: what the moment lights, said in words (its id,
// such as CRIT_MOM_TABLE_E1, tells a player nothing); false for any other picture.
bool CriticalMomentPictureLabel(const std::string& name, std::string& label);
