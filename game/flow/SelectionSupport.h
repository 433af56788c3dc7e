#pragma once
// What the selection screens share: the switch behind the loading bar, the store, the price
// labels the designers write and the small child lookups of their cards.
#include <optional>
#include <string>
#include <string_view>

namespace dl {
class PrefStore;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace dl

namespace game::selection {

// Static.sceneName = scene, then the panel layer's loading bar loads it.
void SwitchTo(dl::World& world, const std::string& scene);

int StoredInt(const dl::World& world, const std::string& key, int def);
// Stores and saves at once.
void StoreInt(dl::World& world, const std::string& key, int value);

// A price label holds a plain decimal integer. Anything else is no price: the card is then
// not for sale, rather than given away.
std::optional<int> ParsePrice(std::string_view text);
std::optional<int> PriceOf(const dl::Text* label);

// The child at `index`, or null when there are fewer.
dl::SceneObject* ChildAt(const dl::Transform* parent, int index);
void SetActiveChild(const dl::Transform* parent, int index, bool active);
dl::Text* TextOn(dl::SceneObject* object);
dl::Text* FindText(const dl::World& world, std::string_view path);
dl::Transform* FindTransform(const dl::World& world, std::string_view path);

// Shows child `shown` of `group` and hides the others.
void ShowOnly(const dl::Transform* group, int shown);

// The map name in the player's language.
const std::string& MapName(const std::string& english, const std::string& chinese);

}  // namespace game::selection
