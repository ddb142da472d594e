#pragma once

#include "registers/engine/RegisterSpec.h"

// The municipal councils, their members and their meetings.
namespace reg::councils {

extern const RegisterSpec TFrmConselho;         // ZEVAZ_CONSMUNIC
extern const RegisterSpec TFrmConselhomembro;   // ZEVAZ_CONSMEMBRO
extern const RegisterSpec TFrmConselhoReuniao;  // ZEVAZ_CONSREUNIAO

} // namespace reg::councils
