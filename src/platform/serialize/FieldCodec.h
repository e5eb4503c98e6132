#pragma once
// Moved to core/ with the rest of the type registry; kept so that older includes still build.
#include "platform/core/FieldCodec.h"
