#pragma once

#include <QString>

// The program folder (where KORV.INI, PARAM_ZEVAZ_PCASP.XML and the companion
// programs lie), absolute and ending in the native separator: the environment variable
// ZEVAZ_PROGRAM_FOLDER when it is set (the demo and the tests use it),
// otherwise the folder of the executable.
QString programFolder();
