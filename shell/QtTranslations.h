#pragma once

class QCoreApplication;

// Loads Qt's Brazilian Portuguese translations (qtbase_pt_BR) from Qt's
// translations folder into the application, so that Qt's own dialogs,
// context menus and standard buttons speak Portuguese. False when they are
// not installed; the program then goes on with Qt's English texts.
bool installQtTranslations(QCoreApplication& application);
