// One row of a level scene's shop: the widgets it fills and the item it stands for.
#pragma once

#include "engine/component.h"

namespace fw {

class Image;
class Text;

class ShopButtonScript : public Component {
public:
    Image* image = nullptr;
    Text* titleText = nullptr;
    Text* capText = nullptr;
    Text* fuelText = nullptr;
    Text* priceText = nullptr;
    int type = 0;
    int price = 0;
    bool useVariants = false;

    // Bound to the row's button; the shop has no purchase behind it.
    void BtClick();
};

}  // namespace fw
