/*
 * Plays a list of pictures as commands planned in advance on one running total, mPlannedTime.
 * LoadList reads the entries, AddEntry queues each at the current total and moves the total on,
 * and the end command is queued at the final total. When its time comes, ShowEntry swaps the
 * picture and lays black overlays over it, which Paint draws from a shared transform tree.
 */
#include "game/screens/TSplashScreen.h"

#include "framework/base/Log.h"
#include "framework/base/XMLParser.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TTransformTree.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/StartupHost.h"

namespace
{
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
} // namespace

TSplashScreen::TSplashScreen(StartupHost& host, std::string listFile)
    : TGameBaseWidget(host.GetScreenHost()), mOverlayRoot(new Plox::TTransformTree()), mApp(host),
      mListFile(std::move(listFile))
{
    // The overlays hang from this node, moved to the middle of the window at (512, 384).
    mOverlayRoot->Translate(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
    SetFont(Res::FONT_DEFAULT);
}

TSplashScreen::~TSplashScreen() = default;

// The total must be zero before the list is read and complete before the end command is queued. A
// list that cannot be opened or has no entries leaves it at 0, so the title follows without delay.
void TSplashScreen::AddedToManager(Plox::WidgetManager* manager)
{
    Plox::Widget::AddedToManager(manager);
    mPlannedTime = 0.0f;
    LoadList();
    GetCommands().AddCommand([this] { OnSequenceEnd(); }, 0.0f, mPlannedTime);
}

void TSplashScreen::LoadList()
{
    Plox::XMLParser parser;
    // Our lists are UTF-8 with or without a signature (picture paths may hold any letters).
    parser.SetUnsignedFilesUtf8(true);
    if (!parser.OpenFile(mListFile, false))
    {
        WriteLog("Splash screens: cannot open %s", mListFile.c_str());
        return;
    }
    Plox::XMLItem item;
    while (parser.ReadNextElement(&item))
    {
        if (item.mType != Plox::XMLItem::kStart)
            continue;
        if (item.mValue == L"Splashscreens")
        {
            Plox::XMLItem entryItem;
            while (parser.ReadNextElement(&entryItem))
            {
                // End tags are passed over; anything else that is not the start of an entry ends
                // the list.
                if (entryItem.mType == Plox::XMLItem::kEnd)
                    continue;
                if (entryItem.mType != Plox::XMLItem::kStart || entryItem.mValue != L"Splashscreen")
                    break;
                SplashEntry entry;
                std::string error;
                if (!ParseSplashEntry(entryItem.mAttributes, entry, error))
                {
                    WriteLog("Splash screens: entry at line %d of %s ends the list: %s", parser.GetLineNumber(),
                             mListFile.c_str(), error.c_str());
                    // Entries planned before the bad one stay planned and are still shown.
                    break;
                }
                AddEntry(entry);
            }
        }
        // Only the first start element of the file is looked at, whatever its name.
        break;
    }
}

// With fades of 1 s, a stay of 2 s and a first entry at 0, the next one starts at 4.02 s. The
// command keeps its own copy of the entry, as the caller's is gone by then.
void TSplashScreen::AddEntry(const SplashEntry& entry)
{
    GetCommands().AddCommand([this, entry] { ShowEntry(entry); }, 0.0f, mPlannedTime);
    mPlannedTime += entry.fadeIn + entry.stay + entry.fadeOut + kGap;
}

void TSplashScreen::ShowEntry(const SplashEntry& entry)
{
    mPicture = mApp.LoadPicture(entry.path);
    mPictureX = entry.posX;
    mPictureY = entry.posY;
    mBackground = entry.colour;
    // Starts opaque and clears, which lets the picture appear. The closing fade is timed from this
    // moment: fadeIn 1 and stay 2 start it 3 s from now.
    AddBlackFade(0.0f, entry.fadeIn);
    const float fadeOut = entry.fadeOut;
    GetCommands().AddCommand([this, fadeOut] { AddBlackFade(fadeOut, 0.0f); }, 0.0f, entry.fadeIn + entry.stay);
}

void TSplashScreen::AddBlackFade(float fadeIn, float fadeOut)
{
    // An overlay with no fade at all would stay opaque for good (nothing would remove it): a
    // zero fade is an instant cut instead.
    if (fadeIn <= 0.0f && fadeOut <= 0.0f)
        return;
    Plox::Image* black = Res::IMAGE_BLACK_PIXEL;
    const boost::shared_ptr<Plox::TFader> fader =
        AddFaderController(black, fadeIn, fadeOut, 0.0f, 1.0f, 1.0f, mOverlayRoot);
    if (fader)
        fader->SetSize(kScreenWidth, kScreenHeight);
}

void TSplashScreen::OnSequenceEnd()
{
    if (mEnded)
        return;
    mEnded = true;
    mApp.RemoveScreenDeferred(this);
    mApp.StartTitle();
}

void TSplashScreen::TickDelta(float dt)
{
    if (!mStarted)
    {
        mStarted = true;
        WriteLog("Splash sequence started");
    }
    TGameBaseWidget::TickDelta(dt);
}

void TSplashScreen::Tick()
{
    TGameBaseWidget::Tick();
    Invalidate();
}

// The empty body keeps keys from the base class too.
void TSplashScreen::OnKeyPressed(int /*virtualKey*/) {}

void TSplashScreen::Paint(Plox::Graphics* g)
{
    g->SetColor(mBackground);
    g->FillRect(0, 0, kScreenWidth, kScreenHeight);
    if (Plox::Image* picture = mPicture.GetImage())
        g->PaintImage(picture, mPictureX, mPictureY);
    // Drawn last so that the black covers both the background and the picture.
    mOverlayRoot->DrawWorld(g);
}
