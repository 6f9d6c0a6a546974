// The help pages behind the question button.
#include "game/screens/TMenuWidget.h"

#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"
#include "game/screens/cFadingScreen.h"

// Starts hidden and fully transparent, so nothing appears before OnQuestionClick calls Show.
boost::shared_ptr<cFadingScreen> TMenuWidget::CreateQuestionScreen()
{
    boost::shared_ptr<cFadingScreen> screen(new cFadingScreen);
    screen->SetVisible(false);
    screen->SetAlpha(0.0f);
    return screen;
}

void TMenuWidget::OnQuestionClick()
{
    PlaySound("SND_COMMON_MENUCLICK");
    // Needs both a page and a screen; lacking either, the owner's start hint is shown instead.
    if (mQuestionPage && mQuestionScreen)
        mQuestionScreen->Show();
    else if (mOwner != nullptr)
        mOwner->ShowStartHint();
}

bool TMenuWidget::IsQuestionScreenShown()
{
    return mQuestionScreen && mQuestionScreen->IsVisible();
}

void TMenuWidget::SetQuestionHint(int /*index*/, const boost::shared_ptr<Scene>& page)
{
    if (mQuestionScreen)
        mQuestionPage = page;
}

// A page already set stays unless force is given. The new one loads into its own scene, so a
// failed load leaves the old page in place.
void TMenuWidget::LoadQuestionHint(const std::string& path, bool force, int index)
{
    if (mQuestionPage && !force)
        return;
    const boost::shared_ptr<Scene> page = Scene::Create();
    if (page->LoadScene(path))
        SetQuestionHint(index, page);
}
