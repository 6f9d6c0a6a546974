/*
 * Carries the state changes, text lookup and row drawing that the concrete trophies share. The
 * judgement of a timed game ends in ResetProgress, Fail or Finish, and the last two return at once
 * when the trophy is done, so the first outcome stands. Finish also announces the trophy and pays
 * its points to the current profile.
 */
#include "game/core/TrophyBase.h"

#include "framework/app/PloxAppBase.h"
#include "framework/base/Format.h"
#include "framework/base/SaturatingCast.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/ColourCodedText.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/core/LevelInfo.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TrophyRowArt.h"

#include <cstdint>

namespace
{
std::wstring LocalizedOr(const std::string& id, const std::wstring& fallback)
{
    const Plox::PloxAppBase* app = Plox::GetApp();
    return app != nullptr ? app->LookupTextOr(id, fallback) : fallback;
}
} // namespace

TrophyBase::TrophyBase(int points, const std::string& nameId) : iPoints(points), sName(nameId) {}

bool TrophyBase::LevelIs(const sLevelInfo& level, const std::string& className)
{
    return level.msClassName != nullptr && className == level.msClassName;
}

int TrophyBase::CountOneMore(int count)
{
    // Widened to 64 bits before the step, so a counter already at the int maximum stays there
    // instead of overflowing.
    return Plox::SaturateToInt(std::int64_t(count) + 1);
}

int TrophyBase::CountOneLess(int count)
{
    return Plox::SaturateToInt(std::int64_t(count) - 1);
}

bool TrophyBase::FewerChancesThanNeeded(int occurs, int required, int total)
{
    // With 3 wins required and 1 counted, 2 chances left give 2 < 2, false, so the trophy can
    // still be earned; 1 chance left gives 1 < 2, true.
    return std::int64_t(occurs) < std::int64_t(required) - std::int64_t(total);
}

void TrophyBase::JudgeTimedGame(bool tooSlow, bool resetWhenSlow, bool countReached)
{
    // A slow game is judged first, so it cannot finish the trophy even when countReached is set.
    if (tooSlow)
    {
        if (resetWhenSlow)
            ResetProgress();
        else
            Fail();
    }
    else if (countReached)
        Finish();
}

void TrophyBase::Announce()
{
    AnnounceTrophy(GetNameText(), GetID());
}

std::wstring TrophyBase::GetNameText()
{
    return LocalizedOr(sName, L"NO TEXT:" + Plox::NarrowToWide(sName));
}

std::wstring TrophyBase::GetDescriptionText()
{
    return LocalizedOr(sDesc, L"NO DESC:" + Plox::NarrowToWide(sDesc));
}

void TrophyBase::Fail()
{
    if (IsDone())
        return;
    bFailed = true;
}

void TrophyBase::Finish()
{
    if (IsDone())
        return;
    // Set before the announcement and the points, so a repeated Finish returns at the check above
    // and pays nothing more.
    bFinished = true;
    Announce();
    // Trophies hear events only through the current profile's collector; the HUD is not told.
    if (const auto profile = GetCurrentProfile())
        profile->AddPoints(iPoints);
}

void TrophyBase::LookUpIcon()
{
    pIcon = FindTrophyImage(sIcoName);
}

void TrophyBase::DrawRowText(Plox::Graphics* g, int y, const std::wstring& nameSuffix, int descY)
{
    // Centred on x 200, y + 130: an icon of 100 x 80 is painted at 150, y + 90.
    if (pIcon != nullptr)
        g->PaintImage(pIcon, 200 - pIcon->GetWidth() / 2, y + 130 - pIcon->GetHeight() / 2);
    g->SetColor(Plox::Color(0, 0, 0, 255));
    g->DrawString(GetNameText() + nameSuffix, 285, y + 90);
    Plox::PaintColourCodedTextWrapped(*g, Plox::TRect<float>(285.0f, float(descY), 400.0f, 0.0f),
                                      GetDescriptionText(), -1, -1);

    // The list font serves the points alone; the context gets its previous font back for the next
    // drawing.
    Plox::Font* previous = g->GetFont();
    if (Plox::Font* listFont = GetTrophyRowArt().mListFont)
        g->SetFont(listFont);
    g->DrawString(Plox::NarrowToWide(Plox::FormatText("%d", iPoints)), 800, y + 135);
    g->SetFont(previous);
}

void TrophyBase::DrawStateSign(Plox::Graphics* g, int y)
{
    const TrophyRowArt& art = GetTrophyRowArt();
    if (bFailed)
        g->PaintImage(art.mFailSign, 650, y + 120);
    if (bFinished)
        g->PaintImage(art.mOkSign, 650, y + 120);
}
