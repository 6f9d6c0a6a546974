/*
 * Loads effects into one source buffer per id and plays each request on a duplicate owned by a
 * channel. LoadSound tries the file extensions in turn, and the first that decodes fills the id.
 * GetSoundInstance finds a channel, reclaiming released ones, and gives the new instance the id's
 * base pan and volume. Without a mixer the same calls run, but no buffers are created. Update must
 * be called regularly for fade-outs to advance.
 */
#include "framework/base/DSoundManager.h"

#include "framework/base/Log.h"
#include "framework/base/SoundFile.h"
#include "platform/AuReader.h"
#include "platform/FileWriteTime.h"
#include "platform/Mp3Decoder.h"
#include "platform/OggDecoder.h"
#include "platform/Threads.h"
#include "platform/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Plox
{

namespace
{

void LogSound(const std::string& text)
{
    WriteLog("%s", text.c_str());
}

uint32_t TickCount()
{
    return Platform::GetTickCount();
}

// A dependency holds when it names a file under the data folder (relative,
// no "..") whose last-write time, read without opening it, is the stored one.
bool DependencyHolds(const Platform::WavDependency& dependency)
{
    std::string path = dependency.name;
    // Backslashes become slashes first, so the checks below need to know only one separator.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        // Only a whole component of two dots is refused; a name such as "a..b" passes.
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        // After the last component start becomes size + 1, which ends the loop.
        start = end + 1;
    }
    const auto time = Platform::GetFileWriteTime(path);
    return time && *time == dependency.fileTime;
}

bool DecodeWhole(std::unique_ptr<Platform::SampleSource> source, Platform::PcmFormat& format,
                 std::vector<uint8_t>& pcm)
{
    if (!source || !Platform::DecodeAll(*source, pcm))
        return false;
    format = source->Format();
    return true;
}

} // namespace

int VolumeToDB(double volume)
{
    // Maps linear volume to a logarithmic level: 1.0 gives log10(10) - 1 = 0, 0.5 gives about
    // -605, and 0 gives -2333, which falls under the -2000 cutoff and becomes silence.
    const double inner = 9.0 * volume + 1.0;
    // Written as a negation so that NaN also ends up as silence.
    if (!(inner > 0.0))
        return Platform::AudioBuffer::kSilence;
    const double db = std::trunc((std::log10(inner) - 1.0) * 2333.0);
    if (db < -2000.0)
        return Platform::AudioBuffer::kSilence;
    return int(std::min(db, 0.0));
}

DSoundManager::DSoundManager(void* window, bool useMp3) : mUseMp3(useMp3)
{
    // The array has no initializer in the class, so both constructors must fill it.
    mBaseVolumes.fill(1.0);
    // With no window mMixer stays null, which is what the other methods test to run silently.
    if (window == nullptr)
        return;
    mDevice = Platform::AudioDevice::Acquire();
    if (mDevice)
        mMixer = mDevice->Mixer();
    else
        LogSound("No audio device: " + Platform::AudioDevice::LastError());
}

DSoundManager::DSoundManager(std::shared_ptr<Platform::AudioMixer> mixer, bool useMp3)
    : mMixer(std::move(mixer)), mUseMp3(useMp3)
{
    mBaseVolumes.fill(1.0);
}

DSoundManager::~DSoundManager()
{
    ReleaseChannels();
    ReleaseSounds();
}

bool DSoundManager::Initialized()
{
    return mMixer != nullptr;
}

int DSoundManager::LoadSound(const std::string& name)
{
    // A name that is already loaded returns its existing id instead of being decoded again.
    for (unsigned id = 0; id < kMaxSounds; ++id)
        if (mSourceBuffers[id] && mSourceNames[id] == name)
            return int(id);
    // Searches down from 255, whereas GetFreeSoundId searches up from 0, so the two kinds of id
    // meet only when the table is nearly full. Without a mixer no buffer is stored, and the answer
    // is 255 each time.
    for (int id = kMaxSounds - 1; id >= 0; --id)
        if (!mSourceBuffers[id])
            return LoadSound(unsigned(id), name) ? id : -1;
    return -1;
}

bool DSoundManager::LoadSound(unsigned id, const std::string& name)
{
    if (id >= kMaxSounds)
        return false;
    // The old sound goes first, so a failed load leaves the id empty rather than holding its
    // previous sound.
    ReleaseSound(id);
    if (!mMixer)
        return true;
    // The name may stay behind after a failed load; the search by name ignores it because it also
    // requires a buffer.
    mSourceNames[id] = name;
    const SoundReader wav = [](const auto& file, Platform::PcmFormat& format, auto& pcm, std::string& error)
    { return Platform::ReadWav(*file, format, pcm, error, &DependencyHolds); };
    const SoundReader mp3 = [](const auto& file, Platform::PcmFormat& format, auto& pcm, std::string& error)
    { return DecodeWhole(Platform::OpenMp3SampleSource(file, error), format, pcm); };
    const SoundReader ogg = [](const auto& file, Platform::PcmFormat& format, auto& pcm, std::string& error)
    { return DecodeWhole(Platform::OpenOggSampleSource(file, error), format, pcm); };
    const SoundReader au = [](const auto& file, Platform::PcmFormat& format, auto& pcm, std::string& error)
    { return Platform::ReadAu(*file, format, pcm, error); };
    // Evaluation stops at the first file that loads, so a readable .wav wins over an .ogg of the
    // same name.
    return LoadFile(id, name + ".wav", wav) || (mUseMp3 && LoadFile(id, name + ".mp3", mp3)) ||
           LoadFile(id, name + ".ogg", ogg) || LoadFile(id, name + ".au", au);
}

bool DSoundManager::StoreBuffer(unsigned id, const Platform::PcmFormat& format, std::vector<uint8_t> pcm)
{
    // Taken before the move below, which gives the data away.
    const size_t size = pcm.size();
    auto buffer = mMixer->CreateBuffer(format, std::move(pcm));
    if (!buffer)
        return false;
    mSampleLengths[id] = uint32_t(size);
    mSourceBuffers[id] = std::move(buffer);
    return true;
}

bool DSoundManager::LoadFile(unsigned id, const std::string& fileName, const SoundReader& reader)
{
    auto file = OpenSoundFile(fileName);
    if (!file)
        return false;
    Platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    std::string error;
    if (!reader(file, format, pcm, error))
    {
        // A file that does not read or decode fails, so the next extension is tried.
        LogSound("Cannot load " + fileName + (error.empty() ? "" : ": " + error));
        return false;
    }
    return StoreBuffer(id, format, std::move(pcm));
}

void DSoundManager::ReleaseSound(unsigned id)
{
    // Instances already playing are not touched; they own their duplicates.
    if (id >= kMaxSounds || !mSourceBuffers[id])
        return;
    mSourceBuffers[id].reset();
    mSourceNames[id].clear();
    mSampleLengths[id] = 0;
}

void DSoundManager::SetVolume(double volume)
{
    mVolume = volume;
    // Instances read mVolume through their pointer, but a playing buffer hears the change only
    // once the level is applied again.
    for (auto& channel : mChannels)
        if (channel)
            channel->ApplyVolume();
}

bool DSoundManager::SetBaseVolume(unsigned id, double volume)
{
    if (id >= kMaxSounds)
        return false;
    // Read when an instance is created, so channels already in use keep their old base volume;
    // SetBasePan works the same way.
    mBaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    mBasePans[id] = pan;
    return true;
}

int DSoundManager::FindFreeChannel()
{
    const uint32_t now = TickCount();
    // Unsigned subtraction stays right when the tick count wraps: 200 - 4294967000 gives 496 ms.
    if (now - mLastCleanup > 1000)
    {
        // At most about once a second, every finished channel is freed, not just the first one
        // needed. Pointers to those instances become invalid here.
        for (auto& channel : mChannels)
            if (channel && channel->IsReleased())
                channel.reset();
        mLastCleanup = now;
    }
    for (unsigned i = 0; i < kMaxChannels; ++i)
    {
        if (!mChannels[i])
            return int(i);
        // Catches channels that finished since the last sweep.
        if (mChannels[i]->IsReleased())
        {
            mChannels[i].reset();
            return int(i);
        }
    }
    return -1;
}

// The manager keeps ownership; the pointer is good only until its channel is reclaimed or
// released. Null means a bad id, no free channel, a failed duplicate, or an id with no sound while
// a mixer exists.
SoundInstance* DSoundManager::GetSoundInstance(unsigned id)
{
    if (id >= kMaxSounds)
        return nullptr;
    const int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    std::unique_ptr<Platform::AudioBuffer> own;
    if (mMixer)
    {
        // Tested before mSilent, so an empty id is refused in silent mode just as in audible mode.
        if (!mSourceBuffers[id])
            return nullptr;
        if (!mSilent)
        {
            own = mSourceBuffers[id]->Duplicate();
            if (!own)
            {
                LogSound("Cannot duplicate sound buffer " + std::to_string(id));
                return nullptr;
            }
        }
    }
    auto instance = std::make_unique<DSoundInstance>(mVolume, std::move(own));
    instance->SetBasePan(mBasePans[id]);
    instance->SetBaseVolume(mBaseVolumes[id]);
    mChannels[size_t(channel)] = std::move(instance);
    return mChannels[size_t(channel)].get();
}

float DSoundManager::GetSoundLength(unsigned id)
{
    if (id >= kMaxSounds || !mSourceBuffers[id])
        return 0.0f;
    const Platform::AudioBuffer& buffer = *mSourceBuffers[id];
    // Bytes divided by bytes per second: 88200 bytes at 176400 per second last 0.5 seconds.
    return float(double(buffer.Size()) / double(buffer.Format().BytesPerSecond()));
}

void DSoundManager::ReleaseSounds()
{
    for (unsigned id = 0; id < kMaxSounds; ++id)
        mSourceBuffers[id].reset();
}

void DSoundManager::ReleaseChannels()
{
    // Destroys the instances whether or not they are playing, so pointers handed out earlier must
    // not be used afterwards.
    for (auto& channel : mChannels)
        channel.reset();
}

double DSoundManager::GetMasterVolume()
{
    return Platform::AudioMixer::GetProcessVolume();
}

void DSoundManager::SetMasterVolume(double volume)
{
    // Stored as a 16-bit level, as a system volume control would keep it.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    // Truncation rounds down to a step: 0.5 becomes 32767 / 65535, slightly less than 0.5.
    Platform::AudioMixer::SetProcessVolume(std::trunc(clamped * 65535.0) / 65535.0);
}

void DSoundManager::SetCooperativeWindow(void*, bool)
{
    // The mixer plays for the whole process; there is no per-window level.
}

void DSoundManager::StopAllSounds()
{
    for (auto& channel : mChannels)
        if (channel)
            channel->HaltBuffer(); // the auto-release flag stays as it was
}

int DSoundManager::GetFreeSoundId()
{
    for (unsigned id = 0; id < kMaxSounds; ++id)
        if (!mSourceBuffers[id])
            return int(id);
    return -1;
}

int DSoundManager::GetNumSounds()
{
    return int(std::count_if(mSourceBuffers.begin(), mSourceBuffers.end(),
                             [](const auto& b) { return b != nullptr; }));
}

void DSoundManager::Update()
{
    // A fade that reaches zero only marks its instance released; FindFreeChannel frees the channel
    // later. Fade speed depends on how often this is called.
    for (auto& channel : mChannels)
        if (channel)
            channel->UpdateFadeOut();
}

} // namespace Plox
