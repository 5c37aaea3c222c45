#pragma once
// A marker component without behaviour; scenes may carry it.
#include "platform/scene/component.h"

class Meat : public engine::Component {};
