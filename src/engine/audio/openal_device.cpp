// The real output: OpenAL Soft. Sources are made only while a voice exists, buffers once
// per clip and freed when no clip owner is left.
#include "engine/audio/audio_device.h"
#include "engine/audio/sound_library_log.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Tracked and heard playback may part a little (frame times are measured, the mixer runs
// on its own clock); past this the device is put back on the tracked position.
constexpr double kResyncSeconds = 0.12;

// Maps voice ids to OpenAL sources and clip ids to buffers that several voices can share. It owns
// the device and context it is given. OpenAL calls act on the current context, so each method that
// makes them selects its own first.
class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_NONE); // roll-off is computed by the system, identically on every device
        alDopplerFactor(0.0f);
    }
    ~OpenAlDevice() override {
        makeCurrent();
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, a
        // context should not be current when it is destroyed, and a device can be closed only
        // after its contexts are gone.
        for (auto& [id, src] : sources_)
            alDeleteSources(1, &src);
        sources_.clear();
        for (auto& [key, b] : buffers_)
            alDeleteBuffers(1, &b.buffer);
        buffers_.clear();
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        flushSoundLibraryMessages();
    }

    std::string name() const override {
        const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        return std::string("openal:") + (n ? n : "?");
    }
    bool silent() const override { return false; }

    // Our world has +x right, +y up and +z forward; OpenAL's is right-handed, so z flips.
    void setListener(const glm::vec3& p, const glm::vec3& f, const glm::vec3& u) override {
        makeCurrent();
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    void setMasterGain(float gain) override {
        makeCurrent();
        alListenerf(AL_GAIN, std::max(0.0f, gain));
    }
    float masterGain() const override {
        makeCurrent();
        ALfloat g = 0.0f;
        alGetListenerf(AL_GAIN, &g);
        return g;
    }

    Output output(int id) const override {
        auto it = sources_.find(id);
        if (it == sources_.end()) return Output::None;
        makeCurrent();
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return Output::Sounding;
        if (state == AL_PAUSED) return Output::Held;
        // Started while held: OpenAL keeps it initial, waiting at its offset.
        const VoiceState* v = voice(id);
        return state == AL_INITIAL && v && v->paused ? Output::Held : Output::None;
    }
    double outputPosition(int id) const override {
        auto it = sources_.find(id);
        const VoiceState* v = voice(id);
        if (it == sources_.end() || !v || !v->clip) return 0.0;
        makeCurrent();
        ALint frames = 0;
        alGetSourcei(it->second, AL_SAMPLE_OFFSET, &frames);
        return double(frames) / v->clip->frequency();
    }

    void housekeeping() override {
        makeCurrent();
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            // A clip can be gone while a source still has its buffer attached, and deleting it
            // then would fail. Such a buffer waits for a later pass, after the voice is closed or
            // given another clip.
            if (it->second.owner.expired() && !inUse(it->second.buffer)) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
        // Reading the error also clears it, so this runs each time although only the first error
        // is logged.
        if (ALenum err = alGetError(); err != AL_NO_ERROR && !reportedError_) {
            reportedError_ = true;
            Log::warning("OpenAL reported error " + std::to_string(err));
        }
    }

protected:
    void applyVoice(int id, const VoiceState* prev, const VoiceState& next) override {
        makeCurrent();
        ALuint src = sourceFor(id);
        if (!src) return;
        // A voice without a previous state counts as changed, so its buffer is attached and its
        // offset set.
        const bool clipChanged = !prev || prev->clip != next.clip;
        if (clipChanged) {
            // OpenAL rejects a new buffer on a playing or paused source, so it is stopped first.
            // If no buffer can be made, the source stays empty rather than keeping the old sound.
            alSourceStop(src);
            alSourcei(src, AL_BUFFER, 0);
            if (ALuint buf = bufferFor(next.clip)) alSourcei(src, AL_BUFFER, ALint(buf));
        }
        alSourcef(src, AL_GAIN, std::max(0.0f, next.gain));
        // OpenAL needs a pitch above zero.
        alSourcef(src, AL_PITCH, std::clamp(next.pitch, 0.01f, 4.0f));
        alSourcei(src, AL_LOOPING, next.loop ? AL_TRUE : AL_FALSE);
        if (next.spatial) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, next.worldPosition.x, next.worldPosition.y, -next.worldPosition.z);
        } else {
            // A position of zero relative to the listener puts the sound at the listener's own
            // place, so turning or moving does not pan it.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
        }
        if (!next.clip || !next.clip->valid()) return;

        bool seek = next.seek || clipChanged;
        // drift() reads the clip's rate and length, so it must come after the return for a missing
        // or invalid clip.
        if (!seek) seek = drift(src, next) > kResyncSeconds;
        if (seek) {
            const auto frames = ALint(std::llround(next.position * next.clip->frequency()));
            // An offset at or past the end is rejected, so it is held to the last frame: 1.0 s at
            // 44100 Hz in a clip of 44100 frames gives 44100, which becomes 44099.
            alSourcei(src, AL_SAMPLE_OFFSET, std::clamp<ALint>(frames, 0, ALint(next.clip->frames()) - 1));
        }
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        // A source that already ran to its end on the mixer's clock stays quiet until the
        // tracked clip ends too, unless it was moved.
        if (state == AL_STOPPED && started_[id] && !seek) return;
        if (next.paused) {
            // A source that has not started is left alone, so it waits at the offset set above.
            if (state == AL_PLAYING) alSourcePause(src);
        } else if (state != AL_PLAYING) {
            // Starts a new source, resumes a paused one from its offset, and restarts a stopped
            // one that was just moved.
            alSourcePlay(src);
            started_[id] = true;
        }
    }

    void voiceClosed(int id) override {
        makeCurrent();
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        // Detaching the buffer lets housekeeping() free it once the clip has no owner.
        alSourcei(it->second, AL_BUFFER, 0);
        alDeleteSources(1, &it->second);
        sources_.erase(it);
        // Forgotten with the source, so a voice that reuses the id is not taken for one that
        // already ran to its end.
        started_.erase(id);
    }

private:
    // Another device (a second engine, a device being swapped in) may have taken over.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    struct Buffer {
        // Weak, so that keeping a buffer does not keep the clip alive; housekeeping() watches for
        // it to expire.
        std::weak_ptr<const AudioClip> owner;
        ALuint buffer = 0;
    };

    ALuint sourceFor(int id) {
        auto it = sources_.find(id);
        if (it != sources_.end()) return it->second;
        // Clears an older error, so the check below speaks only for this source.
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) {
            if (!reportedSourceLimit_) Log::warning("OpenAL has no free source; a sound is not heard");
            reportedSourceLimit_ = true;
            // Nothing is stored on failure, so a later applyVoice() for the same voice tries again
            // and is heard once a source is free.
            return 0;
        }
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        sources_[id] = src;
        return src;
    }

    ALuint bufferFor(const AudioClipPtr& clip) {
        if (!clip || !clip->valid()) return 0;
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.buffer;
        const std::vector<std::int16_t>& pcm = clip->pcm();
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(std::int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::warning("OpenAL could not take the clip '" + clip->name() + "'");
            alDeleteBuffers(1, &buf);
            return 0;
        }
        buffers_[clip->id()] = Buffer{clip, buf};
        return buf;
    }

    // Asks the sources themselves which buffer they hold, so no use count has to be kept in step.
    bool inUse(ALuint buffer) const {
        for (auto& [id, src] : sources_) {
            ALint b = 0;
            alGetSourcei(src, AL_BUFFER, &b);
            if (ALuint(b) == buffer) return true;
        }
        return false;
    }

    // How far the heard position is from the tracked one, across the loop seam if looping.
    static double drift(ALuint src, const VoiceState& v) {
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        // Only a playing or paused source has an offset worth comparing; zero means no correction.
        if (state != AL_PLAYING && state != AL_PAUSED) return 0.0;
        ALint frames = 0;
        alGetSourcei(src, AL_SAMPLE_OFFSET, &frames);
        const double heard = double(frames) / v.clip->frequency();
        double d = std::fabs(heard - v.position);
        // In a loop of 2 s, heard 1.95 and tracked 0.05 differ by 1.9 directly but by 0.1 across
        // the seam. That is under the limit, so the device is left alone.
        if (v.loop) d = std::min(d, v.clip->length() - d);
        return d;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<int, ALuint> sources_;
    std::unordered_map<int, bool> started_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    bool reportedSourceLimit_ = false;
    bool reportedError_ = false;
};

} // namespace

// Returns null on failure, with the reason in why if it was given. On success the returned object
// takes over both the device and the context.
std::unique_ptr<AudioDevice> openOpenAlDevice(std::string* why) {
    captureSoundLibraryMessages();
    ALCdevice* device = alcOpenDevice(nullptr);
    flushSoundLibraryMessages();
    if (!device) {
        if (why) *why = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Either step can have failed, so a context may or may not exist here; it must go before
        // the device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        flushSoundLibraryMessages();
        if (why) *why = "the sound device refused a context";
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

} // namespace engine
