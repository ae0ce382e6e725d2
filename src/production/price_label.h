// The price label of one purchase button, rewritten only when what it shows changes: the signs
// are refreshed ten times a second and after every retired item, while prices move rarely.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

class GameObject;
class Text;

class PriceLabel {
public:
    // "$" + MoneyShortener(price) on the label that `face` carries.
    void ShowPrice(GameObject* face, int32_t price);
    // A fixed text such as "MAX".
    void ShowText(GameObject* face, std::string_view text);

private:
    static constexpr int64_t kNothing = INT64_MIN;
    static constexpr int64_t kFixedText = INT64_MIN + 1;
    bool Bind(GameObject* face);

    uint64_t faceId_ = 0;  // object id of the face text_ was found on; 0: none
    Text* text_ = nullptr;
    int64_t shown_ = kNothing;
};

// A pop-up's earnings label ("+$" and the sum): a lane pays the same sum item after item.
class EarningLabel {
public:
    void Show(GameObject* face, float sum);

private:
    uint64_t faceId_ = 0;  // as in PriceLabel
    Text* text_ = nullptr;
    float shown_ = 0.0f;
    bool valid_ = false;
};

}  // namespace fw
