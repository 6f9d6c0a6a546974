// The help pages behind the question button.
#include "game/screens/TMenuWidget.h"

#include "framework/scene/Scene.h"
#include "game/core/GamesBase.h"
#include "game/screens/cQuestionScreen.h"

boost::shared_ptr<cQuestionScreen> TMenuWidget::CreateQuestionScreen()
{
    boost::shared_ptr<cQuestionScreen> screen(new cQuestionScreen);
    screen->SetHud(this);
    return screen;
}

void TMenuWidget::OnQuestionClick()
{
    PlaySound("SND_COMMON_MENUCLICK");
    if (mQuestionPage && mQuestionScreen)
        mQuestionScreen->Show();
    else if (mOwner != nullptr)
        mOwner->ShowStartHint();
}

bool TMenuWidget::IsQuestionScreenShown()
{
    return mQuestionScreen && mQuestionScreen->IsVisible();
}

void TMenuWidget::SetQuestionHint(int index, const boost::shared_ptr<Scene>& page)
{
    if (!mQuestionScreen)
        return;
    mQuestionScreen->SetPage(index, page);
    mQuestionPage = page;
}

void TMenuWidget::LoadQuestionHint(const std::string& path, bool force, int index)
{
    if (mQuestionPage && !force)
        return;
    if (const boost::shared_ptr<Scene> page = cQuestionScreen::LoadPage(path))
        SetQuestionHint(index, page);
}
