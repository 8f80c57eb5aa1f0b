/*
 * Polls once a frame which arrangement the hero's place asks for and moves two tracks towards it:
 * current fades in while fading dies away. The two events only set started and world; Update does
 * the playing. Each track borrows a source from the SoundManager's pool, so Holds is asked before
 * a source is touched.
 */
#include "game/presentation/MusicPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/AudioSourceObject.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundsStorage.h"

// A freed source may be given to another sound, so being busy is not enough: the play number must
// still be the one noted when the track began.
bool MusicPlayer::Track::Holds() const {
    const AudioSourceObject* s = source.Get();
    return s && s->IsBusy && s->Plays() == play && s->SourceSoundType == SoundType::MainMelody;
}

void MusicPlayer::Track::Stop() {
    if (Holds())
        source->StopSound();
    source.Reset();
    gain = 0.f;
}

const std::string& MusicPlayer::ArrangementFor(WorldType where) const {
    static const std::string none;
    const SoundsStorage* library = manager ? manager->soundStorageSO : nullptr;
    if (!library)
        return none;
    return where == WorldType::Hub ? library->musicArrangements.hub
                                   : library->musicArrangements.battle;
}

void MusicPlayer::OnEnable() {
    subscriptions.Add(GameManager::LevelStartAction, [this] { started = true; });
    subscriptions.Add(PlayerController::ChangedPlayerPositionAction,
                      [this](WorldType where) { world = where; });
}

void MusicPlayer::OnDisable() {
    subscriptions.Clear();
    current.Stop();
    fading.Stop();
    playingClip.clear();
}

void MusicPlayer::Start() {
    manager = gameObject().GetComponent<SoundManager>();
    // Update reads the library through manager without a check of its own, so a manager without
    // one counts as none.
    if (manager && !manager->soundStorageSO)
        manager = nullptr;
}

void MusicPlayer::Update() {
    if (!started || !manager)
        return;
    // A stop request or the switch may have taken the music away.
    if (!current.Holds()) {
        current.source.Reset();
        // Forgetting the name makes the wanted clip differ from it, so the block below starts the
        // music again as soon as the switch allows. It also retries a start that gave no source.
        playingClip.clear();
    }
    const std::string& wanted = ArrangementFor(world);
    if (SoundManager::CanPlayMusic.Get() && !wanted.empty() && wanted != playingClip) {
        // At most two tracks sound at once: a change in the middle of a cross-fade cuts the older
        // one. The outgoing track keeps its gain, so one that had reached 0.4 fades down from 0.4.
        fading.Stop();
        fading = current;
        current = Track{};
        playingClip = wanted;
        if (AudioSourceObject* source = manager->PlayClipLooping(SoundType::MainMelody, wanted)) {
            current.source = engine::Ref<AudioSourceObject>(source);
            current.play = source->Plays();
            current.gain = 0.f;
        }
    }
    const float fade = manager->soundStorageSO->musicArrangements.crossFadeSeconds;
    // Real time, so the fade ignores the game's time scale. With a fade of 2 s and a frame of 0.05
    // s the step is 0.025, or 40 frames from silence to full; a fade of 0 swaps the tracks in one
    // frame.
    const float step = fade > 0.f ? engine::Clock::unscaledDeltaTime / fade : 1.f;
    if (current.Holds()) {
        current.gain = std::min(1.f, current.gain + step);
        current.source->SetGain(current.gain);
    }
    if (fading.Holds()) {
        fading.gain -= step;
        if (fading.gain <= 0.f)
            fading.Stop();
        else
            fading.source->SetGain(fading.gain);
    }
}
