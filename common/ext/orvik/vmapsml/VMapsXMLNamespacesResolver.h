#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"

class TiXmlDocument;

namespace Orvik {

/// Lets parsers match fixed names such as "gml:pos", whatever prefixes the sender chose.
class VMapsXMLNamespacesResolver {
public:
    /// Rewrites every element and attribute name of `document` to the prefix that `namespacePrefixes` gives its
    /// namespace, and moves all declarations to the root. A namespace that the table lacks is added to it under a
    /// generated prefix. After an error the document is partly rewritten and must be dropped.
    static void resolveXMLNamespaces(TiXmlDocument* document, const VMapsMLErrorCollector::SharedPtr& errors,
                                     StringToStringMap* namespacePrefixes);

    /// Declares every entry of the table on `element`.
    static void declareNamespaces(TiXmlElement* element, const StringToStringMap& namespacePrefixes);
};

} // namespace Orvik
