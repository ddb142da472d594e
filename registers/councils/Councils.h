#pragma once

#include "registers/engine/RegisterDescription.h"

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The municipal councils, their members and their meetings.
namespace reg::councils {

extern const RegisterDescription councilRegister;         // ZEVAZ_CONSMUNIC
extern const RegisterDescription councilMemberRegister;   // ZEVAZ_CONSMEMBRO
extern const RegisterDescription councilMeetingRegister;  // ZEVAZ_CONSREUNIAO

// The council windows of the manual-entries menu (05.01 to 05.03).
QDialog* createCouncilWindow(QWidget* owner, Environment& environment);
QDialog* createCouncilMembersWindow(QWidget* owner, Environment& environment);
QDialog* createCouncilMeetingsWindow(QWidget* owner, Environment& environment);

} // namespace reg::councils
