#include "data/UnitScaling.h"

#include <cmath>

int scaleEnemyValue(int pValue, int pLevelToPlay) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    if (pLevelToPlay <= 5) return static_cast<int>(std::nearbyint(0.5 * pValue));
    if (pLevelToPlay <= 10) return static_cast<int>(std::nearbyint(0.75 * pValue));
    return pValue;
}

int scaleUnitValue(int pValue, int pLevelToPlay, bool pEnemy) {
    return pEnemy ? scaleEnemyValue(pValue, pLevelToPlay) : pValue;
}
