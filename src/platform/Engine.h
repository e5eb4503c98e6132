#pragma once
// Everything a game script usually needs from the engine, in one include.
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/serialize/Registry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Widgets.h"
