#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class Hint;

namespace Plox
{
class Graphics;
class Image;
} // namespace Plox

// An arrow that bobs towards a target point, optionally with a frame and a mouse picture at its
// anchor telling which button to press. It fades in, stays and fades out like a hint, whose
// timer it borrows (the timer's text is never drawn).
class PointingHint
{
public:
    // Looks an image up by resource name; null when unknown.
    using ImageLookup = std::function<Plox::Image*(const std::string&)>;

    static constexpr int kNoMousePicture = -1;
    static constexpr int kMousePictures = 3;

    // Finds "IMAGE_ARROW", "IMAGE_GUI_POINTING_FRAME" and the three mouse pictures.
    explicit PointingHint(const ImageLookup& lookup);

    void Show(float anchorX, float anchorY, float targetX, float targetY, float seconds, bool showFrame);
    // Starts the fade-out while shown.
    void Hide();
    void SetFadeTime(float seconds);
    void Draw(Plox::Graphics* g);
    bool IsShowing();

    void SetMousePicture(int index) { miMousePicture = index; }
    int GetMousePicture() const { return miMousePicture; }
    float GetAnchorX() const { return mfAnchorX; }
    float GetAnchorY() const { return mfAnchorY; }
    float GetTargetX() const { return mfTargetX; }
    float GetTargetY() const { return mfTargetY; }
    bool GetShowFrame() const { return mbShowFrame; }
    const boost::shared_ptr<Hint>& GetTimer() const { return mTimer; }

private:
    boost::shared_ptr<Hint> mTimer;
    float mfAnchorX = 512.0f;
    float mfAnchorY = 384.0f;
    float mfTargetX = 0.0f;
    float mfTargetY = 0.0f;
    int miMousePicture = 0;
    bool mbShowFrame = true;
    Plox::Image* mArrow = nullptr;
    Plox::Image* mFrame = nullptr;
    Plox::Image* mMouse[kMousePictures] = {nullptr, nullptr, nullptr};
};
