/*
 * Puts an owner screen on the widget manager for each test, takes it off before it is freed, and
 * makes one-colour images.
 */
#include "ObjectTestSupport.h"

namespace ObjectTest
{
void ObjectFixture::SetUp()
{
    ScreenTest::ScreenFixture::SetUp();
    owner.reset(new OwnerScreen(&host));
    owner->mSelf = owner;
    host.manager.InsertChild(owner.get());
}

void ObjectFixture::TearDown()
{
    // A test may already have detached the owner, so this is done only while it has a manager.
    if (owner->GetManager() != nullptr)
        host.manager.DetachChild(owner.get());
    owner.reset();
    ScreenTest::ScreenFixture::TearDown();
    images.clear();
}

Plox::MemoryImage* ObjectFixture::MakeImage(int width, int height, std::uint32_t argb)
{
    images.push_back(std::make_unique<Plox::MemoryImage>());
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
    images.back()->SetBits(pixels.data(), width, height, true);
    // The fixture owns the image; the pointer is good until TearDown clears the list.
    return images.back().get();
}
} // namespace ObjectTest
