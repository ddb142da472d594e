#pragma once

// The shared routines of the program in one include: text, masks, numbers,
// revenue codes, dates, document checks, files, SQL and versions.
#include "app/DateRoutines.h"
#include "app/DocumentChecks.h"
#include "app/DocumentMasks.h"
#include "app/FileRoutines.h"
#include "app/NfeAccessKey.h"
#include "app/NumberRoutines.h"
#include "app/RevenueCodes.h"
#include "app/SqlRoutines.h"
#include "app/TextRoutines.h"
#include "app/VersionRoutines.h"
