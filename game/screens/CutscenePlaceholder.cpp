#include "game/screens/CutscenePlaceholder.h"

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/TClipContent.h"
#include "game/core/ScreenHost.h"

CutscenePlaceholder::CutscenePlaceholder(ScreenHost* host, const boost::shared_ptr<Plox::TRenderable>& centre)
    : GamesBase(host), mCentre(centre)
{
}

CutscenePlaceholder::~CutscenePlaceholder()
{
    mCentre.reset();
}

void CutscenePlaceholder::AddedToManager(Plox::WidgetManager* manager)
{
    // The widget part only: no statistics and log line of a game screen.
    TGameBaseWidget::AddedToManager(manager);
    ShowFaderWidget();
    Reload();
}

void CutscenePlaceholder::Reload()
{
    FadeOut();
    Unload();
}

void CutscenePlaceholder::Paint(Plox::Graphics* g)
{
    const Plox::Color saved = g->GetColor();
    g->SetColor(Plox::Color(0, 0, 0, 255));
    g->FillRect(0, 0, 1024, 768);
    g->SetColor(saved);
    if (mCentre)
    {
        Plox::PloxMatrix3 matrix;
        Plox::PloxMatrix3::MakeTranslation(matrix, 512.0f, 384.0f);
        mCentre->Draw(g, matrix);
    }
    GamesBase::Paint(g);
}

void CutscenePlaceholder::OnKeyPressed(int virtualKey)
{
    GamesBase::OnKeyPressed(virtualKey);
    Exit();
}

void CutscenePlaceholder::OnMouseUpAt(int x, int y)
{
    GamesBase::OnMouseUpAt(x, y);
    Exit();
}

void CutscenePlaceholder::Exit()
{
    // One exit at a time: every further key or release would pop one more screen (the menu
    // below, then the program's last screen).
    if (mbLeaving)
        return;
    mbLeaving = true;
    BeforeExit();
    const float time = FadeOut();
    const CommandPtr command = AddCommand([] {}, time);
    command->AddOnFinish(
        [this]
        {
            if (mHost != nullptr)
                mHost->PopScreenDeferred();
        });
}
