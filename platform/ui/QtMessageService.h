#pragma once

#include "platform/messages/MessageService.h"

class QMessageBox;

namespace msg {

// Shows each request as a modal Qt message box: the caption (the application
// title when a plain message has none), the icon, the buttons in the order
// given with their captions, the default button focused. Carriage returns
// become line breaks here and only here.
class QtMessageService final : public MessageService {
public:
    int show(const Request& request) override;

    // The text as the box displays it.
    static QString displayText(const QString& text);
};

} // namespace msg
