#pragma once
// The whole engine layer in one include.
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
