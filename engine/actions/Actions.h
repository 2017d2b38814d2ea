#pragma once
// Every action in one include, for game code.
#include "actions/Action.h"
#include "actions/Animate.h"
#include "actions/Composite.h"
#include "actions/Ease.h"
#include "actions/Fade.h"
#include "actions/Instant.h"
#include "actions/Motion.h"
#include "actions/ProgressTo.h"
