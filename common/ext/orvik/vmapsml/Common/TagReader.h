#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"
#include "common/src/io/XmlUtils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvik {

/// Reads one element on behalf of a `createWithTag`, and lives no longer than that call. The readers that it hands
/// out for other elements of the same parse share its state, and must not outlive it.
///
/// A parse ends at its first failure: from then on every read gives an empty value, no further error is raised and
/// `make` gives null. A parser therefore states what it reads, in order, and tests only where it returns early.
///
/// The reader's own checks do not look at the collector, so an error that was there before the parse began does not
/// stop them, and an error that they find replaces it. A nested parser is judged by the collector, as the library's
/// parsers judge each other: any error there after it, an earlier one included, ends the parse.
class TagReader {
public:
    /// A null `element` is a `VMapsMLInvalidArgumentError`.
    TagReader(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
              const VMapsMLErrorCollector::SharedPtr& errors, SourcePlace place = SourcePlace::current());
    TagReader(const TagReader&) = delete;
    TagReader& operator=(const TagReader&) = delete;

    [[nodiscard]] bool failed() const { return *ended_; }

    /// Raises `Error`, unless the parse has failed already, and ends the parse.
    template <class Error>
    std::nullptr_t fail(SourcePlace place = SourcePlace::current()) const
    {
        if (!failed())
            errors_->raise<Error>(place);
        *ended_ = true;
        return nullptr;
    }

    /// After a parser that was called directly: an error in the collector, an earlier one included, ends the parse.
    /// True when the parse has ended.
    bool judgeByCollector() const
    {
        if (errors_->hasError())
            *ended_ = true;
        return failed();
    }

    /// The finished object, or null when the parse has ended.
    template <class T, class... Args>
    [[nodiscard]] vboost::shared_ptr<T> make(Args&&... args) const
    {
        return failed() ? nullptr : vboost::make_shared<T>(std::forward<Args>(args)...);
    }

    /// A reader for another element of the same parse; null is handed on to the parsers as it is.
    [[nodiscard]] TagReader reading(const TiXmlElement* element) const& { return {element, *this}; }
    TagReader reading(const TiXmlElement* element) const&& = delete;

    /// The first child of that name, or null.
    [[nodiscard]] const TiXmlElement* child(const char* name) const;
    /// The children of that name, in document order.
    [[nodiscard]] Util::XmlUtils::ElementRange children(const char* name) const { return {child(name), name}; }
    /// The first child of each of the names, found in one pass over the children: for a parser that looks for several,
    /// where a lookup of each would go over them all again. Null for a name that no child has, and all null once the
    /// parse has failed.
    template <size_t N>
    [[nodiscard]] std::array<const TiXmlElement*, N> firstChildren(const std::array<std::string_view, N>& names) const
    {
        std::array<const TiXmlElement*, N> found{};
        findFirstChildren(names.data(), found.data(), N);
        return found;
    }
    /// A reader for the first child of that name; its absence is a `VMapsMLTagMissedError`.
    [[nodiscard]] TagReader required(const char* name, SourcePlace place = SourcePlace::current()) const&;
    TagReader required(const char* name, SourcePlace place = SourcePlace::current()) const&& = delete;

    /// The element as a `T`, judged by the collector.
    template <class T>
    [[nodiscard]] vboost::shared_ptr<T> as() const
    {
        if (failed())
            return nullptr;
        vboost::shared_ptr<T> result = T::createWithTag(element_, delegate_, errors_);
        return judgeByCollector() ? nullptr : result;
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
    TagReader(const TiXmlElement* element, const TagReader& parse);

    void findFirstChildren(const std::string_view* names, const TiXmlElement** found, size_t count) const;

    const TiXmlElement* element_;
    const VMapsMLDelegate::SharedPtr& delegate_;
    const VMapsMLErrorCollector::SharedPtr& errors_;
    mutable bool endedHere_ = false;
    /// That of the reader that began the parse.
    bool* ended_;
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
