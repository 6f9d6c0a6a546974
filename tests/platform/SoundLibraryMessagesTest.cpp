#include "platform/SoundLibraryMessages.h"

#include "platform/AudioDevice.h"
#include "platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{

// What a sink heard, in order.
struct Heard
{
    std::mutex lock;
    std::vector<std::string> messages;

    Platform::SoundLibraryMessageSink Sink()
    {
        return [this](const std::string& message)
        {
            std::lock_guard guard(lock);
            messages.push_back(message);
        };
    }
};

class SoundLibraryMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Platform::CaptureSoundLibraryMessages())
            GTEST_SKIP() << "the sound library is not on this machine";
        Platform::RouteSoundLibraryMessages(heard.Sink());
    }
    void TearDown() override { Platform::RouteSoundLibraryMessages({}); }

    Heard heard;
};

// The sound library asked for a device that does not exist fails as on a machine without a sound
// card. Its messages reach the sink, each once, and not standard error, also at the second probe.
TEST_F(SoundLibraryMessagesTest, AFailedProbeSaysNothingOnStandardErrorAndEachMessageOnceToTheSink)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    const ScopedEnv device("AUDIODEV", "plox-no-such-device");
    testing::internal::CaptureStderr();
    bool opened = false;
    for (int probe = 0; probe < 2; ++probe)
        opened = opened || Platform::AudioDevice::Acquire() != nullptr;
    const std::string stderrText = testing::internal::GetCapturedStderr();
    if (opened)
        GTEST_SKIP() << "the sound system opened a device it was not asked for";

    EXPECT_EQ(stderrText, "");
    std::lock_guard guard(heard.lock);
    ASSERT_FALSE(heard.messages.empty()) << "the library said nothing to the sink";
    const std::set<std::string> distinct(heard.messages.begin(), heard.messages.end());
    EXPECT_EQ(distinct.size(), heard.messages.size()) << "a message was passed on twice";
    // Each says where in the library it was said.
    for (const std::string& message : heard.messages)
        EXPECT_NE(message.find(".c:"), std::string::npos) << message;
}

// The handler sits in the library's own error hook (the shared object SDL loads): whatever calls
// the hook reaches the sink, with the system error's text; past the limit of distinct messages
// one line says that further ones are left out, and then nothing more comes.
TEST_F(SoundLibraryMessagesTest, TheLibrarysHookFeedsTheSinkUpToTheLimit)
{
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the library was not loaded by the capture";
    using Hook = void (*)(const char*, int, const char*, int, const char*, ...);
    auto* const hook = static_cast<Hook*>(dlsym(library, "snd_lib_error"));
    ASSERT_NE(hook, nullptr);

    (*hook)("pcm.c", 12, "open", 2, "cannot open %s", "default");
    (*hook)("pcm.c", 12, "open", 2, "cannot open %s", "default");
    for (int i = 0; i < Platform::kMaxSoundLibraryMessages + 5; ++i)
        (*hook)("conf.c", i, "parse", 0, "message %d", i);

    std::lock_guard guard(heard.lock);
    ASSERT_EQ(heard.messages.size(), std::size_t(Platform::kMaxSoundLibraryMessages) + 1);
    EXPECT_EQ(heard.messages[0], "cannot open default: No such file or directory (pcm.c:12 open)");
    EXPECT_EQ(heard.messages[1], "message 0 (conf.c:0 parse)");
    EXPECT_EQ(heard.messages.back(), "further messages of the sound library are left out");

    // A new sink hears each message once again.
    Heard again;
    Platform::RouteSoundLibraryMessages(again.Sink());
    (*hook)("pcm.c", 12, "open", 2, "cannot open %s", "default");
    dlclose(library);
    std::lock_guard guardAgain(again.lock);
    EXPECT_EQ(again.messages.size(), 1u);
}

} // namespace
