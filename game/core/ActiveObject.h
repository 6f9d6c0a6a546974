#pragma once

#include <boost/serialization/export.hpp>

#include "game/core/BaseObject.h"

#include <boost/function.hpp>

class Item;

// An active object's answer to a held item.
enum eUseResult
{
    eUseIgnored = 0, // not this object's item: the object below is tried
    eUseSuccess = 1,
    eUseFailure = 2,
};

// A clickable place of a scene (a door, a chest, a spot to use an item on). It draws nothing; it
// adds a click message, a hover text, a click sound and five callbacks bound by name to the
// location's registered members, so they are saved with the location state.
class ActiveObject : public BaseObject
{
public:
    using UseTest = boost::function<eUseResult(ActiveObject&, boost::shared_ptr<Item>&)>;
    using ObjectCallback = boost::function<void(ActiveObject&)>;
    using PlainCallback = boost::function<void()>;

    // A process-wide flag byte carried by every record; true once the application starts, false
    // after a default construction, the read value after a record is read.
    static bool sbReserved;

    ActiveObject();
    ActiveObject(const char* name, const char* path, const boost::weak_ptr<Scene>& scene);

    static boost::shared_ptr<ActiveObject> Create(const char* name, const char* path,
                                                  const boost::weak_ptr<Scene>& scene);
    static boost::shared_ptr<ActiveObject> SetClickHandler(const boost::shared_ptr<ActiveObject>& object,
                                                           const ObjectCallback& callback);
    static boost::shared_ptr<ActiveObject> SetUseTest(const boost::shared_ptr<ActiveObject>& object,
                                                      const UseTest& test);
    boost::shared_ptr<ActiveObject> SharedFromThis() const { return LockSelfAs<ActiveObject>(); }

    Plox::TClipContent* Clone() const override { return nullptr; }
    bool CreateButton(int width, int height) override { return BaseObject::CreateButton(width, height); }
    // The base form, then the button hit-tests against the image's alpha.
    bool CreateButtonFromImage(Plox::Image* image) override;
    // A 16 x 16 button.
    bool CreateButton() override { return CreateButton(16, 16); }
    void DrawObject(Plox::Graphics* g) override;
    void OnLeftDown() override;
    void OnRightDown() override { OnRightClick(); }
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // The use test's answer; eUseIgnored while inactive or without a test.
    virtual eUseResult UseItem(boost::shared_ptr<Item>& item);
    // Message, hint notification, click callback; true when a callback ran.
    virtual bool OnClick();
    virtual bool OnRightClick();

    // The point test of the held item: the box around the absolute position (edges included) and,
    // with a hit image, that image's alpha above 128 under the point.
    bool ContainsPoint(float x, float y) const;

    bool mbReserved2 = true;
    bool mbShowHintOnClick = true;
    UseTest mUseTest;
    ObjectCallback mOnClick;
    ObjectCallback mOnRightClick;
    PlainCallback mOnMouseEnter;
    PlainCallback mOnMouseLeave;
    std::string msClickSound;

    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        boost::serialization::split_member(ar, *this, version);
    }
};

// The alpha (0..255) of the image's pixel (column, row) from its ARGB memory, whatever the display
// format; 0 outside the image or without pixel memory.
int ImageAlphaAt(Plox::Image* image, int column, int row);

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(ActiveObject, "ActiveObject")
