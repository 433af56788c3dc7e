#pragma once
// One function per kind of sound; each draws all its randomness from the given source.
#include "tools/soundgen/Dsp.h"

namespace dl::soundgen {

// Interface
Wave button(Rng& rng);
Wave fdButton(Rng& rng);
Wave win(Rng& rng);
Wave lost(Rng& rng);
Wave levelUp(Rng& rng);
Wave pickup(Rng& rng);
Wave hitMarker(Rng& rng);

// Guns and blasts
Wave pistol(Rng& rng);
Wave rifleAk(Rng& rng);
Wave rifleM4(Rng& rng);
Wave twoGun(Rng& rng);
Wave shotgun(Rng& rng);
Wave enemyShot(Rng& rng);
Wave rocketLaunch(Rng& rng);
Wave explosion(Rng& rng);

// Handling and movement
Wave footstep(Rng& rng);
Wave reload(Rng& rng);
Wave slideRack(Rng& rng);
Wave draw(Rng& rng);
Wave emptyClick(Rng& rng);
Wave knifeSlash(Rng& rng);
Wave grenadeThrow(Rng& rng);
Wave heartbeat(Rng& rng);

// Voices
Wave playerHurt(Rng& rng);
Wave playerDeath(Rng& rng);
Wave enemyDeath(Rng& rng);
Wave bossLaugh(Rng& rng);
Wave zombieGroan(Rng& rng);
Wave zombieAttack(Rng& rng);
Wave radioVoice(Rng& rng);

// Music
Wave menuMusic(Rng& rng);

}  // namespace dl::soundgen
