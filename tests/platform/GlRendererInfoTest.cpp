// OpenGL renderer names tell the rasterizers that draw on the processor (the 2-D display then
// shows its frames through SDL's own software renderer) from graphics cards.
#include "platform/GlRendererInfo.h"

#include <gtest/gtest.h>

namespace GlRendererInfoTests
{

TEST(GlRendererInfoTest, SoftwareRasterizersAreToldFromCards)
{
    const struct
    {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on softpipe", true},
        {"Mesa DRI swrast", true},
        {"GDI Generic Software Rasterizer", true},
        {"LAVAPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::NamesSoftwareRasterizer(c.name), c.software) << c.name;
}

} // namespace GlRendererInfoTests
