// Cached price labels of the purchase signs.
#include "production/price_label.h"

#include "engine/game_object.h"
#include "engine/widgets.h"
#include "production/production_common.h"

namespace fw {

namespace {

// Faces are told apart by id: a new face at a freed one's address must not reuse its label.
uint64_t IdOf(const GameObject* face) {
    return face != nullptr ? face->id() : 0;
}

}  // namespace

bool PriceLabel::Bind(GameObject* face) {
    if (IdOf(face) != faceId_) {
        faceId_ = IdOf(face);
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
    if (IdOf(face) != faceId_) {
        faceId_ = IdOf(face);
        text_ = production::LabelOf(face);
        valid_ = false;
    }
    if (text_ == nullptr || (valid_ && shown_ == sum)) return;
    production::SetMoneyText(*text_, "+$", sum);
    shown_ = sum;
    valid_ = true;
}

}  // namespace fw
