#include "platform/LargeBlockReuse.h"

#include "tests/platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace LargeBlockReuseTests
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

// A picture-sized array comes from the heap and, freed, stays there for the next one instead
// of being unmapped and mapped afresh; arrays of every size stay usable.
TEST(LargeBlockReuseTest, FreedPictureArrayIsReusedAndAllSizesStayUsable)
{
    const bool set = Platform::KeepLargeFreedBlocks();
    EXPECT_EQ(Platform::KeepLargeFreedBlocks(), set); // again does no harm
    for (const std::size_t bytes : {std::size_t(1), std::size_t(4096), std::size_t(3) << 20,
                                    Platform::kReusedBlockBytes + 4096})
    {
        auto block = std::make_unique<std::uint8_t[]>(bytes);
        std::memset(block.get(), 0x5A, bytes);
        EXPECT_EQ(block[bytes - 1], 0x5A) << bytes;
    }
    if (kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator takes no allocator settings";
    ASSERT_TRUE(set);
    // A 1024 x 768 picture's pixels (and the spare slot).
    const std::size_t bytes = std::size_t(1024) * 768 * 4 + 4;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    auto* pixels = new std::uint32_t[bytes / 4];
    pixels[0] = 1;
    // A small block after it keeps the freed one from merging into the heap's top.
    auto* fence = new std::uint32_t[4];
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + bytes) << "the array was mapped on its own";
    delete[] pixels;
    EXPECT_GE(mallinfo2().fordblks, bytes) << "the freed array went back to the system";
    auto* again = new std::uint32_t[bytes / 4];
    EXPECT_EQ(again, pixels);
    delete[] again;
    delete[] fence;
}

// Only "0" keeps the system allocator's settings; a program started without the variable, or
// with any other value, sets them.
TEST(LargeBlockReuseTest, OnlyZeroInTheEnvironmentKeepsTheSystemSettings)
{
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, {"0", false}, {"1", true}, {"", true}, {"00", true}};
    for (const auto& [value, allowed] : cases)
    {
        ScopedEnv env(Platform::kKeepFreedBlocksVariable, value);
        EXPECT_EQ(Platform::LargeBlockReuseAllowed(), allowed) << value.value_or("(unset)");
    }
}

} // namespace LargeBlockReuseTests
