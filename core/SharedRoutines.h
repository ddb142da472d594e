#pragma once

// The shared routines of the program in one include: text, masks, numbers,
// revenue codes, dates, document checks, files, SQL and versions.
#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"
#include "core/DocumentMasks.h"
#include "core/FileRoutines.h"
#include "core/NfeAccessKey.h"
#include "core/NumberRoutines.h"
#include "core/RevenueCodes.h"
#include "core/SqlRoutines.h"
#include "core/TextRoutines.h"
#include "core/VersionRoutines.h"
