/*
 * Start sets the whole break going at once: each piece is paired by index with a row of kPush,
 * pushed, darkened, and scheduled for removal.
 */
#include "stages/final/torch_broke_controller.h"

#include "engine/components.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "stages/framework/room.h"

namespace vemra {

VEMRA_REGISTER(TorchBrokeController) { VEMRA_FIELDS(TorchBrokeController, goPiece); }

void TorchBrokeController::Start() {
    room::PlaySound(SOUND_BREAK);
    // The shorter list sets the count: with three pieces only the first three rows are used.
    const std::size_t n = std::min(goPiece.size(), std::size(kPush));
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* piece = goPiece[i].get();
        if (!piece) continue;
        const Push& p = kPush[i];
        if (auto* body = piece->GetComponent<Rigidbody2D>()) {
            body->AddForce({p.force_x, p.force_y});
            body->AddTorque(p.torque);
        }
        if (auto* sr = piece->GetComponent<SpriteRenderer>()) {
            // The callback runs a second or more later, so it holds a handle and not the raw
            // pointer.
            Handle<SpriteRenderer> picture(sr);
            Tweens::Tint(picture, Color::Black(), p.darken)
                .SetEase(Ease::Flash, p.flashes)
                .OnComplete([picture] { Tweens::Fade(picture, 0, PIECE_FADE); });
        }
        // The slowest piece darkens for 1.2 seconds and fades for 0.5, so it has faded by 1.7,
        // well before removal at 3.0.
        Destroy(piece, PIECES_GONE);
    }
}

}  // namespace vemra
