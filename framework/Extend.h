// The game's class-wide helpers under one name: logic random draws
// (RandomDraws), list searches and copies (ListUtils), component pools
// (ComponentPools) and canvas placement (CanvasPlacement). Each lives in its
// own header; include this one where code calls them as Extend::...
#pragma once

#include "framework/CanvasPlacement.h"
#include "framework/ComponentPools.h"
#include "framework/ListUtils.h"
#include "framework/RandomDraws.h"

class Extend : public RandomDraws, public ListUtils, public ComponentPools, public CanvasPlacement {};
