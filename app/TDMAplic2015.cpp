/*
 * Global guarded pointer to the TDMAplic2015 object; it reads null once that object is destroyed.
 */
#include "app/TDMAplic2015.h"

QPointer<TDMAplic2015> DMAplic2015;
