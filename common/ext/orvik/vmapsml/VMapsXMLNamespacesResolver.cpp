#include "common/ext/orvik/vmapsml/VMapsXMLNamespacesResolver.h"

#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/src/io/XmlGuard.h"

#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Orvik {
namespace {

constexpr std::string_view DEFAULT_DECLARATION = "xmlns";
constexpr std::string_view PREFIX_DECLARATION = "xmlns:";
constexpr const char* GENERATED_PREFIX = "__vmaps__";

/// One walk over a document. It ends with the first error.
class VMapsXMLNamespacesResolverXMLVisitor {
public:
    VMapsXMLNamespacesResolverXMLVisitor(VMapsMLErrorCollector& errors, StringToStringMap& namespacePrefixes)
        : errors_(errors)
        , namespacePrefixes_(namespacePrefixes)
    {}

    /// The first child is visited even after an earlier error, and its declarations are read; the walk ends at the
    /// first error.
    void visitChildren(TiXmlNode& parent, int depth)
    {
        for (TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
            visit(*child, depth + 1);
            if (errors_.hasError())
                return;
        }
    }

private:
    struct Binding {
        std::string namespaceName;
        /// Found at the first use, because only a namespace that is used gets a generated prefix.
        std::string canonicalPrefix;
    };
    /// The declarations of one prefix that are in force, the innermost last.
    using Bindings = std::vector<Binding>;

    void visit(TiXmlElement& element, int depth)
    {
        if (depth > Util::XmlGuard::MAX_DEPTH)
            return errors_.raise<VMapsMLInvalidFormatError>();

        const size_t outerCount = declared_.size();
        retrieveNamespaces(element);
        if (!errors_.hasError())
            renameAttibutesNames(element);
        if (!errors_.hasError())
            renameTagNameName(element);
        if (!errors_.hasError())
            visitChildren(element, depth);
        if (declared_.size() > outerCount)
            resolved_.clear();
        for (; declared_.size() > outerCount; declared_.pop_back())
            declared_.back()->pop_back();
    }

    /// Takes the element's declarations off it. A malformed one ends the reading and leaves them all in place.
    void retrieveNamespaces(TiXmlElement& element)
    {
        std::vector<std::string> declarationNames;
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string& name = attribute->NameTStr();
            if (name != DEFAULT_DECLARATION && !name.starts_with(PREFIX_DECLARATION))
                continue;
            if (!declare(name, attribute->ValueStr()))
                return;
            declarationNames.push_back(name);
        }
        for (const std::string& name : declarationNames)
            element.RemoveAttribute(name);
    }

    /// False when the declaration is malformed.
    bool declare(std::string_view attributeName, const std::string& namespaceName)
    {
        if (attributeName == DEFAULT_DECLARATION) {
            savePrefixAndNamspaceLink("", namespaceName);
            return true;
        }
        const std::string prefix(attributeName.substr(PREFIX_DECLARATION.size()));
        if (prefix.empty() || prefix == DEFAULT_DECLARATION || namespaceName.empty() ||
            (prefix == XML_PREFIX && namespaceName != XML_NAMESPACE)) {
            errors_.raise<VMapsMLInvalidFormatError>();
            return false;
        }
        savePrefixAndNamspaceLink(prefix, namespaceName);
        return true;
    }

    /// A binding to the namespace that is reserved for declarations is an error; the element's further declarations
    /// are read all the same.
    void savePrefixAndNamspaceLink(const std::string& prefix, const std::string& namespaceName)
    {
        if (namespaceName == XMLNS_NAMESPACE)
            return errors_.raise<VMapsMLInvalidFormatError>();
        resolved_.clear();
        declared_.push_back(&bindings_[prefix]);
        declared_.back()->push_back({namespaceName, {}});
    }

    /// The default namespace does not apply to attributes.
    void renameAttibutesNames(TiXmlElement& element)
    {
        for (TiXmlAttribute* attribute = element.FirstAttribute(); attribute && !errors_.hasError();
             attribute = attribute->Next()) {
            const std::string& name = attribute->NameTStr();
            if (const std::optional<std::string> renaming = renamed(name, name.find(':'), {}))
                attribute->SetName(*renaming);
        }
    }

    void renameTagNameName(TiXmlElement& element)
    {
        if (errors_.hasError())
            return;
        const std::string& name = element.ValueStr();
        const size_t colon = name.find(':');
        if (const auto renaming = renamed(name, colon, colon != std::string::npos ? "" : resolvePrefix("")))
            element.SetValue(*renaming);
    }

    /// Nothing when the name stays as it is. `colon` is where the name's first colon is.
    std::optional<std::string> renamed(const std::string& name, size_t colon, std::string_view defaultPrefix)
    {
        if (colon == std::string::npos)
            return defaultPrefix.empty() ? std::nullopt : std::optional(std::string(defaultPrefix) + ':' + name);

        const std::string_view prefix(name.data(), colon);
        const bool isWellFormed = colon != 0 && colon + 1 != name.size();
        const std::string_view canonical = isWellFormed ? resolvePrefix(prefix) : "";
        if (canonical.empty())
            errors_.raise<VMapsMLInvalidFormatError>();
        else if (canonical != prefix)
            return std::string(canonical).append(name, colon);
        return std::nullopt;
    }

    /// Empty when `prefix` is bound to no namespace.
    std::string_view resolvePrefix(std::string_view prefix)
    {
        for (const Resolved& known : resolved_) {
            if (known.prefix.size() == prefix.size() && std::equal(prefix.begin(), prefix.end(), known.prefix.begin()))
                return known.canonical;
        }
        const std::string_view canonical = lookUpPrefix(prefix);
        resolved_.push_back({std::string(prefix), canonical});
        return canonical;
    }

    std::string_view lookUpPrefix(std::string_view prefix)
    {
        const auto found = bindings_.find(prefix);
        if (found == bindings_.end() || found->second.empty())
            return {};
        Binding& binding = found->second.back();
        if (binding.canonicalPrefix.empty() && !binding.namespaceName.empty()) {
            const auto [entry, isNew] = namespacePrefixes_.try_emplace(binding.namespaceName);
            if (isNew)
                entry->second = GENERATED_PREFIX + std::to_string(generatedPrefixCount_++);
            binding.canonicalPrefix = entry->second;
        }
        return binding.canonicalPrefix;
    }

    VMapsMLErrorCollector& errors_;
    StringToStringMap& namespacePrefixes_;
    std::map<std::string, Bindings, std::less<>> bindings_;
    /// Where the open elements have added a binding, in order.
    std::vector<Bindings*> declared_;
    /// The prefixes looked up since the bindings last changed. Every element and attribute name is looked up, and a
    /// document uses only a few prefixes, so a short list answers faster than the map.
    struct Resolved {
        std::string prefix;
        std::string_view canonical;
    };
    std::vector<Resolved> resolved_;
    int generatedPrefixCount_ = 0;
};

/// Adds the "xml" entry. False when the table misuses a reserved namespace or gives two namespaces one prefix.
bool completeTable(StringToStringMap& namespacePrefixes)
{
    if (namespacePrefixes.count(XMLNS_NAMESPACE) != 0 ||
        namespacePrefixes.emplace(XML_NAMESPACE, XML_PREFIX).first->second != XML_PREFIX)
        return false;
    std::set<std::string_view> prefixes;
    for (const auto& [namespaceName, prefix] : namespacePrefixes)
        prefixes.insert(prefix);
    return prefixes.size() == namespacePrefixes.size();
}

} // namespace

void VMapsXMLNamespacesResolver::resolveXMLNamespaces(TiXmlDocument* document,
                                                      const VMapsMLErrorCollector::SharedPtr& errors,
                                                      StringToStringMap* namespacePrefixes)
{
    if (!completeTable(*namespacePrefixes))
        return errors->raise<VMapsMLInvalidFormatError>();

    for (TiXmlElement* top = document->FirstChildElement(); top; top = top->NextSiblingElement())
        declareNamespaces(top, {{XML_NAMESPACE, XML_PREFIX}});
    VMapsXMLNamespacesResolverXMLVisitor(*errors, *namespacePrefixes).visitChildren(*document, 0);

    // TinyXML accepts any number of top-level elements. Giving each the whole table would let a small text fill the
    // memory.
    if (TiXmlElement* root = document->RootElement())
        declareNamespaces(root, *namespacePrefixes);
}

void VMapsXMLNamespacesResolver::declareNamespaces(TiXmlElement* element, const StringToStringMap& namespacePrefixes)
{
    for (const auto& [namespaceName, prefix] : namespacePrefixes)
        element->SetAttribute(std::string(PREFIX_DECLARATION) + prefix, namespaceName);
}

} // namespace Orvik
