#pragma once

#include "registers/engine/RegisterDescription.h"

// The municipal councils, their members and their meetings.
namespace reg::councils {

extern const RegisterDescription TFrmConselho;         // ZEVAZ_CONSMUNIC
extern const RegisterDescription TFrmConselhomembro;   // ZEVAZ_CONSMEMBRO
extern const RegisterDescription TFrmConselhoReuniao;  // ZEVAZ_CONSREUNIAO

} // namespace reg::councils
