/*
 * Builds the credits as a cutscene that fades.
 */
#include "game/screens/CreditsLauncher.h"

#include "game/screens/Cutscene.h"

boost::shared_ptr<GamesBase> CreateCreditsScreen(ScreenHost* host)
{
    boost::shared_ptr<Cutscene> credits(new Cutscene(host, "properties\\Cutscenes\\Credits.xml"));
    // The constructor cannot know its owner, so the handle is set here.
    credits->mSelf = credits;
    credits->SetFading(true);
    return credits;
}
