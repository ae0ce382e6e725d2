// Shop row: the press handler is bound but buys nothing.
#include "ui/shop_button_script.h"

namespace fw {

void ShopButtonScript::BtClick() {}

}  // namespace fw
