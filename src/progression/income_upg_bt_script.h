// One row of the in-game upgrade panel: icon, two texts, level bar and a buy button that either
// shows the price or, for a row offered for a rewarded video, the video marker.
//
// Row prefab (the fields are references, so where icon, texts and bar sit is the builder's):
//   row object     IncomeUpgBtScript, idx = its position among inGameUpgContainer's children,
//                  220 reference pixels tall
//   icon           Image, sprite = the upgrade's icon
//   text0, text1   Text: the upgrade's upgText and upgText2
//   progress       Image whose fillAmount shows level / maxLevel
//   buyBt          Button; an empty onClick is bound to Click() at creation
//     child 0      price face carrying a Text ("$..." or "MAX")
//     child 1      rewarded-video marker, hidden unless the row is rewarded
#pragma once

#include "engine/component.h"
#include "production/price_label.h"

namespace fw {

class Button;
class Image;
class Text;

class IncomeUpgBtScript final : public Component {
public:
    int idx = 0;
    Image* icon = nullptr;
    Text* text0 = nullptr;
    Text* text1 = nullptr;
    Button* buyBt = nullptr;
    Image* progress = nullptr;
    float price = 0.0f;
    bool isRewarded = false;

    void Awake() override;

    void Click();
    // True shows the video marker instead of the price.
    void SetRewarded(bool isRw);

    // Price face texts; rewritten only when they change, as the panel refreshes after every
    // retired item.
    void ShowPrice(int value);
    void ShowMax();

private:
    PriceLabel priceLabel_;
};

}  // namespace fw
