#pragma once
// The player character of the running scene, found by its tag (null while there is none).
#include "platform/scene/transform.h"

engine::Transform* FindPlayer();
