/*
 * Holds the table of the game's sounds and turns its entries into WAV bytes or files. An entry's
 * name does three jobs: it is the lookup key, the file name and part of the random seed. Rendering
 * seeds a fresh generator from the caller's seed and that name, runs the entry's recipe and
 * encodes the wave, so a sound's random stream does not depend on which others were made before
 * it.
 */
#include "tools/soundgen/Catalogue.h"

#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/Wav.h"

namespace dl::soundgen {

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. Several entries may share one recipe function, but names should be unique, as findRecipe
// returns the first match.
const std::vector<SoundRecipe>& catalogue() {
  static const std::vector<SoundRecipe> kSounds = {
      {"Button", "every button press", &button},
      {"FDBtn", "the floating offer button", &fdButton},
      {"Win", "win panel: rising major arpeggio", &win},
      {"Lost", "lost panel: falling, wavering figure", &lost},
      {"LevelUp", "endless mode level up", &levelUp},
      {"Pickup", "picking up an item", &pickup},
      {"HitMarker", "a shot of the player's reaching an enemy", &hitMarker},
      {"Footstep1", "player footstep, variant 1", &footstep},
      {"Footstep2", "player footstep, variant 2", &footstep},
      {"Footstep3", "player footstep, variant 3", &footstep},
      {"Footstep4", "player footstep, variant 4", &footstep},
      {"PlayerHurt", "player hit (pain)", &playerHurt},
      {"PlayerDeath", "player death", &playerDeath},
      {"Pistol", "pistol shot", &pistol},
      {"RifleAK", "heavy rifle shot (AK)", &rifleAk},
      {"RifleM4", "light rifle shot (M4)", &rifleM4},
      {"TwoGun", "dual pistols, one pull", &twoGun},
      {"Shotgun", "shotgun blast", &shotgun},
      {"EnemyShot", "an enemy soldier firing", &enemyShot},
      {"RocketLaunch", "rocket leaving the launcher", &rocketLaunch},
      {"Explosion", "rocket or grenade explosion", &explosion},
      {"Reload", "magazine change", &reload},
      {"Reload2", "pistol slide racked after a reload", &slideRack},
      {"Draw", "weapon drawn", &draw},
      {"EmptyClick", "trigger pulled on an empty weapon", &emptyClick},
      {"KnifeSlash", "knife swing", &knifeSlash},
      {"GrenadeThrow", "grenade pin and throw", &grenadeThrow},
      {"Heartbeat", "the player's heartbeat at low health", &heartbeat},
      {"BossLaugh", "boss spotting the player", &bossLaugh},
      {"EnemyDeath", "enemy soldier death cry", &enemyDeath},
      {"ZombieGroan", "zombie idle and wander", &zombieGroan},
      {"ZombieAttack", "zombie lunge and hit", &zombieAttack},
      {"Voice1", "radio voice line 1", &radioVoice},
      {"Voice2", "radio voice line 2", &radioVoice},
      {"Voice3", "radio voice line 3", &radioVoice},
      {"Voice4", "radio voice line 4", &radioVoice},
      {"MenuMusic", "menu music, 12 s seamless stereo loop", &menuMusic},
  };
  return kSounds;
}

// Compares the exact name, case included, and returns null when there is no match.
const SoundRecipe* findRecipe(std::string_view name) {
  for (const SoundRecipe& r : catalogue())
    if (name == r.name) return &r;
  return nullptr;
}

namespace {

std::uint64_t hashName(std::string_view name) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (char c : name) {
    // Without the cast, a char above 127 would be negative where char is signed and would flip the
    // upper bits too, giving another hash on such platforms.
    h ^= static_cast<unsigned char>(c);
    // Unsigned overflow wraps modulo 2^64, which the hash relies on.
    h *= 0x100000001B3ull;
  }
  return h;
}

}  // namespace

Wave synthesize(const SoundRecipe& recipe, std::uint64_t seed) {
  // Mixing in the name gives Footstep1 and Footstep2 different random streams although both run
  // the same recipe. Renaming an entry therefore changes its seed as well as its file.
  Rng rng(seed ^ hashName(recipe.name));
  return recipe.make(rng);
}

std::vector<std::uint8_t> renderWav(const SoundRecipe& recipe, std::uint64_t seed) {
  return encodeWav(synthesize(recipe, seed));
}

// Stops at the first file that fails and returns false; files written before it stay on disk.
bool generateAll(const std::string& outDir, std::uint64_t seed, std::string* error) {
  for (const SoundRecipe& r : catalogue())
    if (!writeFile(outDir + "/Sounds/" + r.name + ".wav", renderWav(r, seed), error)) return false;
  return true;
}

}  // namespace dl::soundgen
