/*
 * Puts the scroll view at its top once on start, where 1 is the top of the normalized range, and
 * rewrites the money label from the game manager each frame.
 */
#include "game/hub/ShopUI.h"

#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/GameManager.h"

namespace Menus {

void ShopUI::Start() { Set1(); }

void ShopUI::Set1() {
    if (auto* s = contentBoard.get()) s->SetVerticalNormalizedPosition(1.f);
}

void ShopUI::Update() {
    if (auto* l = moneyText.get())
        if (auto* gm = Frame::GameManager::instance.get()) l->SetText(engine::ToString(gm->totalMoney));
}

}  // namespace Menus
