/*
 * Plays effects and music through short-lived source objects and tracks them by weak references,
 * which may turn null at any time and are tested at each use. An effect passes from MakeSource
 * into `effects`, perhaps on to `released_` through ClearAll, and is destroyed by Update once it
 * no longer plays. Music stays in `musics` until it is stopped by name or altogether. The switches
 * are read at the moment of a request, and the music last asked for is remembered so that
 * ResumeMusics can start it later.
 */
#include "core/AudioPlayer.h"

#include "core/AudioData.h"
#include "core/AudioSwitches.h"
#include "engine/audio/Audio.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/GameObject.h"
#include "progression/AppConstant.h"

namespace {

constexpr const char* kBridge = "com.velmor.tavmix.TavmixJNIBridge";

const std::string& NameOf(engine::AudioSource* src) {
    // Static because a reference is returned; it stands in for sources without an AudioData.
    static const std::string none;
    auto* data = src->gameObject()->GetComponent<AudioData>();
    return data ? data->name : none;
}

// A key never stored reads as 1, so each switch starts on.
bool Switch(const char* key) { return AudioSwitchStorage().getInt(key, 1) == 1; }
void SetSwitch(const char* key, bool on) { AudioSwitchStorage().setInt(key, on ? 1 : 0); }

// Removes the sources that have stopped playing, newest first.
void Sweep(std::vector<engine::Ref<engine::AudioSource>>& list) {
    // Walking from the end keeps the remaining indices right after an erase. References whose
    // object is already gone are dropped as well.
    for (size_t i = list.size(); i-- > 0;) {
        engine::AudioSource* src = list[i].get();
        if (src && src->isPlaying()) continue;
        if (src) engine::GameObject::Destroy(src->gameObject());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

engine::AudioSource* AudioPlayer::MakeSource(const std::string& key, engine::GameObject* parent) {
    auto* g = engine::GameObject::Create(AUDIO_PREFIX + key, parent);
    // An object without a parent would go with its scene and cut the sound off, for instance a
    // button click that changes scenes.
    if (!parent) engine::GameObject::DontDestroyOnLoad(g);
    auto* src = g->AddComponent<engine::AudioSource>();
    src->clip = engine::Audio::Get().Load(AppConstant::GamePrefix + AUDIO_PREFIX + key);
    src->playOnAwake = true;
    // NameOf reads this name, so the stop and query methods must build theirs with the same
    // prefix.
    g->AddComponent<AudioData>()->name = AUDIO_PREFIX + key;
    return src;
}

void AudioPlayer::PlayEffectByKey(const std::string& effectName, bool loop, float pitch, float volume) {
    if (!IsEffectOn()) return;
    auto* src = MakeSource(effectName, nullptr);
    src->loop = loop;
    src->pitch = pitch;
    src->volume = volume;
    // Tracked from here on. A looping effect stays until something stops it, because Sweep takes
    // only sources that no longer play.
    effects.emplace_back(src);
    src->enabled = true;
    src->Play();
}

bool AudioPlayer::IsPlayingEffect(const std::string& effectName) const {
    const std::string name = AUDIO_PREFIX + effectName;
    // Looks from the newest back and answers for the first match alone.
    for (size_t i = effects.size(); i-- > 0;)
        if (auto* src = effects[i].get(); src && NameOf(src) == name) return src->isPlaying();
    return false;
}

// Goes in order of starting, so with `all` false the oldest match is stopped. The stopped source
// stays in the list until the next Update removes it. Effects released by ClearAll are out of
// reach here.
void AudioPlayer::StopEffectByKey(const std::string& effectName, bool all) {
    const std::string name = AUDIO_PREFIX + effectName;
    for (auto& ref : effects)
        if (auto* src = ref.get(); src && NameOf(src) == name) {
            src->Stop();
            if (!all) return;
        }
}

void AudioPlayer::PlayMusicByKey(const std::string& musicName, bool loop) {
    // Remembered before the switch is looked at; otherwise music asked for while it is off could
    // not be started by ResumeMusics.
    wantedMusic_ = musicName;
    wantedMusicLoops_ = loop;
    if (!IsMusicOn()) return;
    auto* src = MakeSource(musicName, gameObject());
    src->loop = loop;
    src->music = true;
    src->volume = kMusicVolume;
    musics.emplace_back(src);
    src->enabled = true;
    src->Play();
}

bool AudioPlayer::IsMusicPlaying() const {
    if (!IsMusicOn()) return false;
    for (auto& ref : musics)
        if (auto* src = ref.get(); src && src->isPlaying()) return true;
    return false;
}

void AudioPlayer::StopMusic(const std::string& musicName) {
    // Forgotten only if it is the piece being stopped, so stopping an earlier piece does not
    // cancel a newer request.
    if (wantedMusic_ == musicName) wantedMusic_.clear();
    const std::string name = AUDIO_PREFIX + musicName;
    for (size_t i = musics.size(); i-- > 0;) {
        engine::AudioSource* src = musics[i].get();
        // Other pieces are left alone, while references already null fall through and are erased.
        if (src && NameOf(src) != name) continue;
        if (src) {
            src->Stop();
            engine::GameObject::Destroy(src->gameObject());
        }
        musics.erase(musics.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioPlayer::StopMusics() {
    wantedMusic_.clear();
    for (auto& ref : musics)
        if (auto* src = ref.get()) {
            src->Stop();
            engine::GameObject::Destroy(src->gameObject());
        }
    musics.clear();
}

void AudioPlayer::PauseMusics() {
    for (auto& ref : musics)
        if (auto* src = ref.get()) src->Pause();
}

void AudioPlayer::ResumeMusics() {
    // Stays false only if no music source is alive. PlayMusicByKey then checks the switch again,
    // so nothing starts while it is off.
    bool any = false;
    for (auto& ref : musics)
        if (auto* src = ref.get()) {
            src->UnPause();
            any = true;
        }
    if (!any && !wantedMusic_.empty()) PlayMusicByKey(wantedMusic_, wantedMusicLoops_);
}

void AudioPlayer::StopAllEffects() {
    for (auto& ref : effects)
        if (auto* src = ref.get()) src->Stop();
}

void AudioPlayer::ClearAll() {
    // They move to a second list because Update must still destroy their objects when they finish;
    // these outlive the scene and nothing else would remove them.
    for (auto& ref : effects) released_.push_back(ref);
    effects.clear();
}

bool AudioPlayer::IsEffectOn() const { return Switch("effect_on"); }
bool AudioPlayer::IsMusicOn() const { return Switch("music_on"); }
bool AudioPlayer::IsVibrateOn() const { return Switch("vibrate_on"); }
void AudioPlayer::SetEffectOn(bool on) { SetSwitch("effect_on", on); }
// Only stores the choice. Music already playing goes on until the caller pauses or stops it.
void AudioPlayer::SetMusicOn(bool on) { SetSwitch("music_on", on); }
void AudioPlayer::SetVibrateOn(bool on) { SetSwitch("vibrate_on", on); }

void AudioPlayer::Vibrate(const std::string& strength) {
    if (IsVibrateOn()) engine::NativeBridge::Get().CallStatic(kBridge, "vibrate", {strength});
}

void AudioPlayer::VibrateShort() {
    if (IsVibrateOn()) engine::NativeBridge::Get().CallStatic(kBridge, "vibrateShort");
}

void AudioPlayer::VibrateLong() {
    if (IsVibrateOn()) engine::NativeBridge::Get().CallStatic(kBridge, "vibrateLong");
}

void AudioPlayer::Update() {
    // Music is not swept: a paused piece has to be there for ResumeMusics.
    Sweep(effects);
    Sweep(released_);
}
