#pragma once
// What the listeners of a fill-circle task do when it completes, and the completion announcement:
// OnUnlockFeedback(reaction, onChanged). A listener calls onChanged once its reaction is over, and
// the task reopens 10 seconds after that call.
#include <cstdint>
#include <functional>

#include "platform/core/multicast.h"

enum class Reaction : std::int32_t {
  Idle = 0,
  Cry = 1,
  Angry = 2,
  Happy = 3,
};

using ReactionDone = std::function<void()>;
using UnlockFeedback = engine::Multicast<Reaction, ReactionDone>;
