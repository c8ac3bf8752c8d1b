#include "common/ext/orvik/vmapsml/Common/VMapsMLError.h"

namespace Orvik {

std::string vmapsmlErrorPrettyFunction(const std::string& file, int line, const std::string& prettyFunction)
{
    return prettyFunction + "\nat line " + std::to_string(line) + "\nin " + file;
}

} // namespace Orvik
