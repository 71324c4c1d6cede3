/*
 * Switches the shield object on or off by the message name it receives; other names or a missing
 * shield change nothing.
 */
#include "battle/UnitGuardShield.h"

#include "engine/core/GameObject.h"

void UnitGuardShield::onMessage(std::string_view pName) {
    if (pName == "shieldShow")
        shieldShow();
    else if (pName == "shieldHide")
        shieldHide();
}

void UnitGuardShield::shieldShow() {
    if (shield != nullptr) shield->setActive(true);
}

void UnitGuardShield::shieldHide() {
    if (shield != nullptr) shield->setActive(false);
}
