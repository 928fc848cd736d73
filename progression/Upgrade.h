#pragma once
#include "progression/UpgradeType.h"

// One upgrade: a kind with an amount. Immutable once made.
class Upgrade {
public:
    Upgrade(UpgradeType type, float amount) : type_(type), amount_(amount) {}
    UpgradeType Type() const { return type_; }
    float Amount() const { return amount_; }

private:
    UpgradeType type_;
    float amount_;
};
