/*
 * Tracks playback for the registered sources and mirrors it to the device once a frame.
 * frameBegin() moves the tracked positions, lateUpdate() turns each source's state into a
 * VoiceState, and frameEnd() lets the device tidy up. The tracked position, not the device,
 * decides when a clip loops or ends. A source gets a voice at its first sync while playing and
 * keeps it until release(). The lists hold raw pointers, so sources leave through remove(), or
 * shutdown() cuts the link from this side.
 */
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/backend/backend.h"
#include "engine/core/game_object.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// FLIPRIDE_AUDIO=silent|openal|auto picks the device; headless runs default to silent.
std::string defaultDeviceKind(Engine& e) {
    if (const char* env = std::getenv("FLIPRIDE_AUDIO"); env && *env) return env;
    return e.backend().headless() ? "silent" : "auto";
}

SubsystemRegistration g_audio{"audio", SubsystemOrder::Audio,
                              [](Engine& e) { return std::make_unique<AudioSystem>(e); }};

OptionRegistration g_audioOption{{"--audio", "DEVICE",
                                  "sound output: auto, openal or silent (default: silent when headless)",
                                  [](const std::string& v) {
                                      return v == "auto" || v == "openal" || v == "silent"
                                                 ? std::string()
                                                 : "takes auto, openal or silent, not '" + v + "'";
                                  }}};

StartupRegistration g_audioStartup{{"audio device", 10, [](Engine& e, const LaunchOptions& o) {
                                        // Without the option, the device chosen in the constructor
                                        // stays.
                                        if (!o.has("--audio")) return true;
                                        if (auto* audio = e.subsystem<AudioSystem>())
                                            audio->useDevice(AudioSystem::openDevice(o.get("--audio")));
                                        return true;
                                    }}};

template <class T> void eraseOne(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(openDevice(defaultDeviceKind(engine))) {
    // The callback captures this, so the destructor removes it before anything else is torn down.
    reportToken_ = Report::addProvider([this](nlohmann::json& report) {
        report["audio"] = {{"device", device_->name()},
                           {"sources", sources_.size()},
                           {"voices", device_->voiceCount()},
                           {"paused", paused_},
                           {"volume", volume_}};
    });
}

AudioSystem::~AudioSystem() {
    Report::removeProvider(reportToken_);
    shutdown();
}

AudioSystem* AudioSystem::current() {
    return Engine::exists() ? Engine::current().subsystem<AudioSystem>() : nullptr;
}

std::unique_ptr<AudioDevice> AudioSystem::openDevice(const std::string& kind) {
    if (kind == "silent") return std::make_unique<SilentAudioDevice>();
    std::string why;
    if (auto d = openOpenAlDevice(&why)) return d;
    if (kind == "openal")
        Log::warning("Sound device: " + why + "; playing silently");
    else
        Log::info("Sound device: " + why + "; playing silently");
    return std::make_unique<SilentAudioDevice>();
}

void AudioSystem::useDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    // Voice ids belong to the device that opened them, so they are closed before it is replaced;
    // the next sync opens new ones.
    for (AudioSource* s : sources_)
        release(*s);
    device_ = std::move(device);
    device_->setMasterGain(volume_);
    for (AudioSource* s : sources_)
        s->seek_ = true;
}

void AudioSystem::setVolume(float volume) {
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    device_->setMasterGain(volume_);
}

void AudioSystem::advance(AudioSource& s, double realSeconds) {
    // Playing starts only with a valid clip, and this check ends it once the field differs from
    // that clip, so s.clip can be used below without a null test.
    if (s.playing_ && s.clip != s.playingClip_) stopTracking(s);
    if (!s.playing_ || s.paused_ || (paused_ && !s.ignoreListenerPause)) return;
    const double length = s.clip->length();
    s.position_ += realSeconds * std::max(0.0f, s.pitch_);
    if (s.position_ < length) return;
    if (s.loop)
        s.position_ = std::fmod(s.position_, length);
    else
        stopTracking(s);
}

// Leaves the voice open: sync() closes it when it finds the source not playing, and
// sceneUnloading() releases it directly.
void AudioSystem::stopTracking(AudioSource& s) {
    s.playing_ = false;
    s.paused_ = false;
    s.position_ = 0.0;
    s.playingClip_ = nullptr;
}

void AudioSystem::frameBegin() {
    const double real = engine_.time().unscaledDeltaTime;
    for (AudioSource* s : sources_)
        advance(*s, real);
}

void AudioSystem::sync(AudioSource& s, const glm::vec3& listenerPos) {
    // Checked again here because the clip may have been changed since frameBegin().
    if (s.playing_ && s.clip != s.playingClip_) stopTracking(s);
    if (!s.playing_) {
        release(s);
        return;
    }
    if (s.voice_ < 0) {
        // A new voice knows nothing of the tracked position, so it must be moved there, for
        // example after a device swap in mid-clip.
        s.voice_ = device_->openVoice();
        s.seek_ = true;
    }
    VoiceState v;
    v.clip = s.clip;
    // A pitch of zero or below is sent as a pause, because the OpenAL device raises pitch to at
    // least 0.01 and would otherwise creep forward.
    v.paused = s.paused_ || (paused_ && !s.ignoreListenerPause) || s.pitch_ <= 0.0f;
    v.loop = s.loop;
    v.gain = s.rolledOffGain(listenerPos);
    v.pitch = std::max(0.0f, s.pitch_);
    v.position = s.position_;
    v.seek = s.seek_;
    v.spatial = s.spatialBlend > 0.5f;
    v.worldPosition = s.transform().position();
    device_->syncVoice(s.voice_, v);
    s.seek_ = false;
}

void AudioSystem::lateUpdate() {
    // With no listener, distances are measured from the world origin and the device keeps its last
    // listener placement.
    glm::vec3 listenerPos{0.0f};
    if (AudioListener* l = listener()) {
        Transform& t = l->transform();
        listenerPos = t.position();
        device_->setListener(listenerPos, t.forward(), t.up());
    }
    for (AudioSource* s : sources_)
        sync(*s, listenerPos);
}

void AudioSystem::frameEnd() {
    device_->housekeeping();
}

void AudioSystem::sceneUnloading(Scene& scene) {
    for (AudioSource* s : sources_) {
        if (s->gameObject().scene() != &scene) continue;
        // The source stays registered; only its playback ends, so the list is not changed while it
        // is being walked.
        stopTracking(*s);
        release(*s);
    }
}

void AudioSystem::sceneLoaded(Scene&) {
    AudioClips::trim();
}

void AudioSystem::shutdown() {
    for (AudioSource* s : sources_) {
        release(*s);
        // A source may outlive the system; with a null link its detach() does nothing. The
        // destructor calls shutdown() too, and a second run finds empty lists.
        s->system_ = nullptr;
    }
    sources_.clear();
    listeners_.clear();
}

void AudioSystem::add(AudioSource& s) {
    // onEnable() registers the source and may then call play(), which can register it as well;
    // this keeps it in the list once.
    if (s.system_ == this) return;
    sources_.push_back(&s);
    s.system_ = this;
}

void AudioSystem::remove(AudioSource& s) {
    release(s);
    eraseOne(sources_, &s);
    s.system_ = nullptr;
}

void AudioSystem::add(AudioListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::remove(AudioListener& l) {
    eraseOne(listeners_, &l);
}

void AudioSystem::release(AudioSource& s) {
    if (s.voice_ < 0) return;
    device_->closeVoice(s.voice_);
    s.voice_ = -1;
}

} // namespace engine
