#pragma once

// Every action of the engine, for code that builds effects.
#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressActions.h"
