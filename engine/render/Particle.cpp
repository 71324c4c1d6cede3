/*
 * Resets each effect's progress before joining the registry lists that the particle layer walks,
 * so a reused object starts afresh.
 */
#include "engine/render/Particle.h"

#include "engine/core/GameObject.h"
#include "engine/render/FieldRegistry.h"

namespace eng::render {

void ParticleEmitter::onEnable() {
    burstDone = false;
    flowCarry = 0;
    FieldRegistry::join(gameObject().engine(), &FieldRegistry::emitters, this);
}

void ParticleEmitter::onDisable() {
    FieldRegistry::leave(gameObject().engine(), &FieldRegistry::emitters, this);
}

void Trail::onEnable() {
    // Old points may stay in the array, since count limits what is read.
    count = 0;
    head = 0;
    FieldRegistry::join(gameObject().engine(), &FieldRegistry::trails, this);
}

void Trail::onDisable() {
    FieldRegistry::leave(gameObject().engine(), &FieldRegistry::trails, this);
}

} // namespace eng::render
