#include "common/src/util/Logger.h"

#include "pal/core/Log.h"

#include <cstdarg>

void Logger::log(Level messageLevel, const char* format, ...)
{
    if (messageLevel > level)
        return;
    va_list arguments;
    va_start(arguments, format);
    kdLogFormatMessageVargs(format, arguments);
    va_end(arguments);
}
