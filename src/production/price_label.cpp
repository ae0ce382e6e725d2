// Cached price labels of the purchase signs.
#include "production/price_label.h"

#include "engine/widgets.h"
#include "production/production_common.h"

namespace fw {

bool PriceLabel::Bind(GameObject* face) {
    if (face != face_) {
        face_ = face;
        text_ = production::LabelOf(face);
        shown_ = kNothing;
    }
    return text_ != nullptr;
}

void PriceLabel::ShowPrice(GameObject* face, int32_t price) {
    if (!Bind(face) || shown_ == price) return;
    production::SetMoneyText(*text_, "$", static_cast<float>(price));
    shown_ = price;
}

void PriceLabel::ShowText(GameObject* face, std::string_view text) {
    // Fixed texts are few and short; compare the text itself so two of them never mix up.
    if (!Bind(face) || (shown_ == kFixedText && text_->text == text)) return;
    text_->text.assign(text);
    shown_ = kFixedText;
}

void EarningLabel::Show(GameObject* face, float sum) {
    if (face != face_) {
        face_ = face;
        text_ = production::LabelOf(face);
        valid_ = false;
    }
    if (text_ == nullptr || (valid_ && shown_ == sum)) return;
    production::SetMoneyText(*text_, "+$", sum);
    shown_ = sum;
    valid_ = true;
}

}  // namespace fw
