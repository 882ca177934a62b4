// Umbrella header of the engine's public interface.
#pragma once

#include "eng/Actions.h"
#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/Input.h"
#include "eng/Menu.h"
#include "eng/Node.h"
#include "eng/Ref.h"
#include "eng/Scheduler.h"
#include "eng/Services.h"
#include "eng/Types.h"
