/*
 * Defines the commit out of line, so includers do not depend on SOURCE_REVISION.
 */
#include "common/src/app/BuildInfo.h"

const char* const BuildInfo::REVISION = SOURCE_REVISION;
