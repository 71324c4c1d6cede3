// The enemy handicap of the first missions: enemy hit points and damage are
// halved up to mission 5 and scaled by 0.75 up to mission 10, rounded to the
// nearest integer with halves to even. The game's formula class forwards its
// hp and damage rules here, so the catalogue and the battle share one rule.
#pragma once

// pValue for the player's side; the handicapped value for an enemy.
[[nodiscard]] int scaleUnitValue(int pValue, int pLevelToPlay, bool pEnemy);
// The handicap alone: 0.5 up to mission 5, 0.75 from 6 to 10, none above.
[[nodiscard]] int scaleEnemyValue(int pValue, int pLevelToPlay);
