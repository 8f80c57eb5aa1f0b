/*
 * Shows or hides a group of furniture according to its record and drops the pieces in one by one.
 * Load finds the record and calls Open, which starts a routine that hands each piece to DropPiece
 * with a pause in between. Open can be called repeatedly: each call cancels the routine before it,
 * and savePartPositions gives the pieces a fixed place to land. The record's state must be set
 * before Open, which reads it once for the whole sequence.
 */
#include "game/hub/RoomPart.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/PlayerStorage.h"

namespace {
constexpr engine::Vec3 kPieceShakeStrength{0.f, 0.5f, 0.f};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.f;
constexpr std::chrono::milliseconds kPieceInterval{200};
}  // namespace

void RoomPart::OnCreate() {
    // Rest positions are taken before any drop moves a piece; reading them later could catch a
    // piece in mid-air.
    for (engine::Transform* piece : bodyParts) {
        if (piece)
            savePartPositions[piece] = piece->localPosition();
    }
}

void RoomPart::OnDestroy() {
    // A routine waiting between pieces must not resume on a destroyed part.
    if (opening)
        opening->Cancel();
}

bool RoomPart::IsUnlocked() const {
    return PartData && PartData->PartState == RoomState::Unlocked;
}

bool RoomPart::IsLocked() const {
    return PartData && PartData->PartState == RoomState::Locked;
}

bool RoomPart::IsOpening() const {
    return opening && !opening->IsCancellationRequested() && openingRunning;
}

void RoomPart::Load(RoomType room) {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data)
        return;
    PartData = &data->Rooms.GetRoomData(room).GetRoomPart(Index);
    Open();
    OnLoaded.Invoke();
}

void RoomPart::Open() {
    // A new opening replaces one still running, so that each piece drops once.
    if (opening)
        opening->Cancel();
    opening = std::make_shared<engine::CancellationTokenSource>();
    bool open = IsUnlocked();
    // A locked part is never heard, and the flag is cleared either way, so a later reload stays
    // silent.
    const bool heard = announceOpening && open;
    announceOpening = false;
    scene().RunAsync(OpenRoutine(opening->Token(), open, heard));
}

engine::Routine RoomPart::OpenRoutine(engine::CancellationToken token, bool open, bool heard) {
    openingRunning = true;
    // Pieces start 200 ms apart and fall for 0.5 s, so drops overlap: three pieces start at about
    // 0, 200 and 400 ms, and the first lands after the third has started.
    for (size_t i = 0; i < bodyParts.size(); ++i) {
        DropPiece(bodyParts[i], open, heard);
        co_await engine::Delay(kPieceInterval, token);
    }
    openingRunning = false;
}

void RoomPart::DropPiece(engine::Transform* piece, bool open, bool heard) {
    if (!piece)
        return;
    piece->gameObject().SetActive(open);
    engine::Tweens::Kill(piece);
    auto saved = savePartPositions.find(piece);
    // A piece with no recorded position takes its current one as its rest, and keeps it for later
    // openings.
    engine::Vec3 rest = saved != savePartPositions.end()
                            ? saved->second
                            : (savePartPositions[piece] = piece->localPosition());
    // The fall starts above the rest position: a piece resting at y 0.5 starts at y 10.5.
    piece->SetLocalPosition(rest + engine::Vec3(0.f, PieceDropHeight, 0.f));
    engine::Tweens::LocalMove(*piece, rest, PieceDropDuration)
        .SetEase(engine::Ease::Flash)
        .OnComplete([this, piece, heard] {
            if (heard)
                SoundsStorage::SomeSoundPlayAt(SoundType::PartOpen, piece->position());
            OnOpened.Invoke();
            engine::Tweens::ShakeScale(*piece, PieceShakeDuration, kPieceShakeStrength,
                                       kShakeVibrato, kShakeRandomness, true)
                .OnComplete([piece] { piece->SetLocalScale(engine::Vec3(1.f)); });
        });
}
