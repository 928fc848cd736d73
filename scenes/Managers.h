#pragma once
// Every manager a scene builder creates or hands in (PlaySceneContext names them): a builder
// that hands one to a component needs its whole type.
#include "bonuses/BonusManager.h"
#include "core/AudioManager.h"
#include "core/SlowTicker.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/MessageHandler.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/StatTracking.h"
#include "economy/ResourceManager.h"
#include "planets/NodeManager.h"
#include "services/AdHub.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"
