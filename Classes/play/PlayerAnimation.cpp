#include "play/PlayerAnimation.h"

#include "play/PlayerAnimationSpine.h"

PlayerAnimation* PlayerAnimation::create(int type, int roleId) {
    // Only the skeletal kind exists: no caller asks for the armature kind and
    // its figure would have no armature to play.
    if (type == PlayerAnimationTypeSpine) return PlayerAnimationSpine::create(roleId);
    return nullptr;
}
