/*
 * Both module pointers are null until the modules are created; QPointer resets them to null when
 * the object is destroyed.
 */
#include "app/DataModules.h"

QPointer<TdmRelatorios> dmRelatorios;
QPointer<TDMImg> DMImg;
