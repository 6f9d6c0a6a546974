#pragma once

#include <initializer_list>
#include <string>

// The resource group "SampleLocation" of the sample take-and-use location: the pictures of its
// three items (each with a texture, an icon and a lay picture), the start-hint sound and the
// particle effects of picking up, floating and glimmering, which all use the sample particle.
std::string SampleLocationResources(const std::string& sound);

// The sample particle: its description file in the data pack and the texture beside it (a glint),
// whose file name kSampleParticleName gives.
extern const char* const kSampleParticleFile;
extern const char* const kSampleParticleTexture;
extern const char* const kSampleParticleName;
// The description file's bytes: a short burst of sprites flying out in every direction,
// shrinking and fading as they go.
std::string SampleParticleDescription();
// The sample burst in one colour (components 0 to 1), with the sample particle's texture: for
// effects a player tells apart by their colour.
std::string SampleParticleDescription(float red, float green, float blue);
// The hint compass's sparks: their description file (beside the sample particle, with its texture)
// and its bytes, a trail of sparks that lasts as long as the hint's spiral round the thing.
extern const char* const kSampleHintParticleFile;
std::string SampleHintParticleDescription();
// A trail: its description file (beside the sample particle, with its texture) and its bytes,
// slow sparks that go on coming while the effect runs (until it is stopped, for 2.5 seconds from
// its start at most), so an effect carried along a way that leaves its sparks behind draws that
// way.
extern const char* const kSampleTrailParticleFile;
std::string SampleTrailParticleDescription();

// The manifest lines of particle effects that all use the sample particle.
std::string SampleParticleResources(std::initializer_list<const char*> ids);
