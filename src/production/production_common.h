// Small lookups shared by the purchase signs of a factory (lanes, stations, sub-machines, line
// fields, departments, further factories): the registered lines, the price multiplier, the
// shown state, the button and label of a sign, and the money texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/game_object.h"

namespace fw {

class Button;
class ProductionLineScript;
namespace platform {
class PreferenceStore;
}
class Runtime;
class Text;

namespace production {

// The line registered under `lineIdx`, or nullptr when there is no controller or no such line.
ProductionLineScript* LineAt(int lineIdx);

// The preference store of the game controller's runtime; nullptr without either.
platform::PreferenceStore* Prefs();

// The game controller's price multiplier; 1 without a controller.
float PriceMultiply();

// The text label that a sign's face carries: on the face itself or, failing that, below it,
// shown or not.
Text* LabelOf(GameObject* face);
// The Button on `object`; nullptr when the object or the button is missing.
Button* ButtonOn(GameObject* object);
void SetInteractable(GameObject* object, bool value);

// prefix + MoneyShortener(value); short texts stay in the string's own buffer, so payouts and
// pop-ups do not allocate.
void SetMoneyText(Text& label, std::string_view prefix, float value);

// A child of an object, looked up again only when the object's children change: signs are
// refreshed every frame in which an item pays. Children versions are stamps no other object
// shares (and an object without children has none), so the version alone tells the parent.
class ChildLink {
public:
    GameObject* Get(GameObject* parent, int index) {
        if (parent == nullptr) return nullptr;
        if (parent->childrenVersion() != version_ || index != index_) {
            version_ = parent->childrenVersion();
            index_ = index;
            child_ = parent->child(index);
        }
        return child_;
    }

private:
    uint32_t version_ = 0;
    int index_ = -1;
    GameObject* child_ = nullptr;
};

// The first component of kind T on an object. Components are only ever added to an object, so
// its component count tells when to look again.
template <class T>
class ComponentLink {
public:
    T* Get(GameObject* object) {
        if (object == nullptr) return nullptr;
        const size_t count = object->components().size();
        if (object->id() != objectId_ || count != count_) {
            objectId_ = object->id();
            count_ = count;
            component_ = object->GetComponent<T>();
        }
        return component_;
    }

private:
    uint64_t objectId_ = 0;  // ids tell objects apart, where an address could be a freed one's
    size_t count_ = 0;
    T* component_ = nullptr;
};

}  // namespace production
}  // namespace fw
