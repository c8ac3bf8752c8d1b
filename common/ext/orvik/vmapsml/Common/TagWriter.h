#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"
#include "common/src/io/XmlUtils.h"

#include <tinyxml.h>

/// What the `serializeToTag` functions share. For source files only.
namespace Orvik {

using Util::XmlUtils::addElement;
using Util::XmlUtils::addText;
using Util::XmlUtils::addTextElement;
using Util::XmlUtils::setAttr;
using Util::XmlUtils::setIntAttr;

/// Writes `part` into a new last child of that name. An absent part writes nothing.
template <class T>
void addPart(TiXmlElement* parent, const char* name, const vboost::shared_ptr<T>& part,
             const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLErrorCollector::SharedPtr& errors)
{
    if (part)
        part->serializeToTag(addElement(parent, name), delegate, errors);
}

/// The text of a document whose root, named `rootName`, is `root`.
template <class T>
std::string printDocument(const char* rootName, const T& root, Util::XmlUtils::Layout layout,
                          const VMapsMLDelegate::SharedPtr& delegate, const VMapsMLErrorCollector::SharedPtr& errors)
{
    TiXmlDocument document;
    Util::XmlUtils::addDeclaration(document, "");
    root.serializeToTag(addElement(&document, rootName), delegate, errors);
    return Util::XmlUtils::print(document, layout);
}

} // namespace Orvik
