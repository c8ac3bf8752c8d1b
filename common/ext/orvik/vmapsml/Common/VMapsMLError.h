#pragma once

#include "pal/vboost/vboost.h"

#include <string>

namespace Orvik {

/// The text that tells where an error was raised: function, line and file, on a line each.
std::string vmapsmlErrorPrettyFunction(const std::string& file, int line, const std::string& prettyFunction);

/// A place in the sources. As a default argument, `SourcePlace::current()` is the place of the call.
struct SourcePlace {
    const char* file;
    int line;
    const char* function;

    static constexpr SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                         const char* function = __builtin_FUNCTION())
    {
        return {file, line, function};
    }

    [[nodiscard]] std::string text() const { return vmapsmlErrorPrettyFunction(file, line, function); }
};

/// Why an operation of the markup library failed. Errors are collected, never thrown.
class VMapsMLError {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLError>;

    VMapsMLError(std::string type, std::string message) : type_(std::move(type)), message_(std::move(message)) {}
    virtual ~VMapsMLError() = default;

    /// The name of the error's class.
    [[nodiscard]] const std::string& getDescription() const { return type_; }
    /// Where the error was raised. Meant for the log; the wording depends on the compiler.
    [[nodiscard]] const std::string& getFullDescription() const { return message_; }

private:
    std::string type_;
    std::string message_;
};

/// A parser was handed no element, or one that it cannot use.
struct VMapsMLInvalidArgumentError : VMapsMLError {
    explicit VMapsMLInvalidArgumentError(const std::string& message)
        : VMapsMLError("VMapsMLInvalidArgumentError", message)
    {}
};

/// A text does not have the required form.
struct VMapsMLInvalidFormatError : VMapsMLError {
    explicit VMapsMLInvalidFormatError(const std::string& message) : VMapsMLError("VMapsMLInvalidFormatError", message)
    {}
};

struct VMapsMLTagMissedError : VMapsMLError {
    explicit VMapsMLTagMissedError(const std::string& message) : VMapsMLError("VMapsMLTagMissedError", message) {}
};

struct VMapsMLAttributeMissedError : VMapsMLError {
    explicit VMapsMLAttributeMissedError(const std::string& message)
        : VMapsMLError("VMapsMLAttributeMissedError", message)
    {}
};

/// The library's own tables disagree, or a style that a document needs stayed unresolved.
struct VMapsMLInternalError : VMapsMLError {
    explicit VMapsMLInternalError(const std::string& message) : VMapsMLError("VMapsMLInternalError", message) {}
};

/// The text is not well-formed XML. The message begins with TinyXML's description.
struct VMapsMLTiXmlError : VMapsMLError {
    explicit VMapsMLTiXmlError(const std::string& message) : VMapsMLError("VMapsMLTiXmlError", message) {}
};

struct VMapsMLStyleResolvingError : VMapsMLError {
    explicit VMapsMLStyleResolvingError(const std::string& message)
        : VMapsMLError("VMapsMLStyleResolvingError", message)
    {}
};

/// Keeps the last error of one parse. Parsers judge success by it, so an error that is there on entry fails the
/// call. One thread at a time.
class VMapsMLErrorCollector {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLErrorCollector>;

    /// Takes ownership of `error`, which replaces the previous one.
    void addError(VMapsMLError* error) { error_.reset(error); }

    /// Adds an `Error` whose message is the place of the call.
    template <class Error>
    void raise(SourcePlace place = SourcePlace::current())
    {
        addError(new Error(place.text()));
    }

    [[nodiscard]] const VMapsMLError::SharedPtr& getError() const { return error_; }
    [[nodiscard]] bool hasError() const { return error_ != nullptr; }
    void clear() { error_.reset(); }

private:
    VMapsMLError::SharedPtr error_;
};

} // namespace Orvik
