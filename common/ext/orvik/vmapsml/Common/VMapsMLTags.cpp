#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"

namespace Orvik {

const char* const VMAPS_NAMESPACE = VORLAT_MARKUP_NAMESPACE_BASE "/vmaps/1.x";
const char* const REPR_NAMESPACE = VORLAT_MARKUP_NAMESPACE_BASE "/representation/1.x";
const char* const MT_NAMESPACE = VORLAT_MARKUP_NAMESPACE_BASE "/vmaps/masstransit/1.x";

} // namespace Orvik
