#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"
#include "common/src/io/XmlUtils.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvik {

/// Reads one element on behalf of a `createWithTag`, and lives no longer than that call.
///
/// Failure sticks: once the collector holds an error, every read gives an empty value, no further error is raised and
/// `make` gives null. A parser therefore states what it reads, in order, and need not test anything in between.
class TagReader {
public:
    /// A null `element` is a `VMapsMLInvalidArgumentError`.
    TagReader(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
              const VMapsMLErrorCollector::SharedPtr& errors, SourcePlace place = SourcePlace::current());

    [[nodiscard]] bool failed() const { return errors_->hasError(); }

    /// Raises `Error`, unless the parse has failed already.
    template <class Error>
    std::nullptr_t fail(SourcePlace place = SourcePlace::current()) const
    {
        if (!failed())
            errors_->raise<Error>(place);
        return nullptr;
    }

    /// The finished object, or null when anything failed.
    template <class T, class... Args>
    [[nodiscard]] vboost::shared_ptr<T> make(Args&&... args) const
    {
        return failed() ? nullptr : vboost::make_shared<T>(std::forward<Args>(args)...);
    }

    /// A reader for another element of the same parse.
    [[nodiscard]] TagReader reading(const TiXmlElement* element) const { return {element, delegate_, errors_}; }

    /// The first child of that name, or null.
    [[nodiscard]] const TiXmlElement* child(const char* name) const;
    /// The children of that name, in document order.
    [[nodiscard]] Util::XmlUtils::ElementRange children(const char* name) const { return {child(name), name}; }
    /// A reader for the first child of that name; its absence is a `VMapsMLTagMissedError`.
    [[nodiscard]] TagReader required(const char* name, SourcePlace place = SourcePlace::current()) const;

    /// The element as a `T`.
    template <class T>
    [[nodiscard]] vboost::shared_ptr<T> as() const
    {
        return failed() ? nullptr : T::createWithTag(element_, delegate_, errors_);
    }

    /// The first child of that name as a `T`, or null without one.
    template <class T>
    [[nodiscard]] vboost::shared_ptr<T> optional(const char* name) const
    {
        const TiXmlElement* found = child(name);
        return found ? reading(found).as<T>() : nullptr;
    }

    /// The attribute's value, or null.
    [[nodiscard]] const char* attribute(const char* name) const;
    /// A required decimal attribute, saturated to 32 bits. An empty one is 0.
    [[nodiscard]] int32_t intAttribute(const char* name, SourcePlace place = SourcePlace::current()) const;

    /// The text of the first child of that name; empty when there is no child or no text.
    [[nodiscard]] const char* optionalText(const char* name) const;
    /// The element's own text, never null. An absent or empty one is a `VMapsMLInvalidFormatError`.
    [[nodiscard]] const char* text(SourcePlace place = SourcePlace::current()) const;
    /// The element's text, which must be one number from end to end.
    [[nodiscard]] double number(SourcePlace place = SourcePlace::current()) const;

private:
    const TiXmlElement* element_;
    const VMapsMLDelegate::SharedPtr& delegate_;
    const VMapsMLErrorCollector::SharedPtr& errors_;
};

/// For parsers that are handed no delegate.
inline const VMapsMLDelegate::SharedPtr NO_DELEGATE;

/// Two optional parts are equal when both are absent, or both are there and equal by value.
template <class T>
bool equalParts(const vboost::shared_ptr<T>& a, const vboost::shared_ptr<T>& b)
{
    return a && b ? *a == *b : a == b;
}

} // namespace Orvik
