#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"

#include <cstdint>

namespace IO {
class InputStream;
class OutputStream;
} // namespace IO

namespace Orvik {

/// A colour as RRGGBBAA, written in markup as hexadecimal digits behind an optional '#'.
class VMapsMLColor {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLColor>;

    explicit VMapsMLColor(uint32_t rgba = 0) : rgba_(rgba) {}

    static SharedPtr getRedColor();

    /// Takes eight digits, and with `allowSixDigits` also six, which are opaque.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors, bool allowSixDigits = false);
    static SharedPtr createWithTag6(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                    const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    IO::OutputStream& writeToStream(IO::OutputStream& out) const;
    IO::InputStream& readFromStream(IO::InputStream& in);

    [[nodiscard]] uint8_t getR() const { return static_cast<uint8_t>(rgba_ >> 24); }
    [[nodiscard]] uint8_t getG() const { return static_cast<uint8_t>(rgba_ >> 16); }
    [[nodiscard]] uint8_t getB() const { return static_cast<uint8_t>(rgba_ >> 8); }
    [[nodiscard]] uint8_t getA() const { return static_cast<uint8_t>(rgba_); }

    bool operator==(const VMapsMLColor&) const = default;

private:
    uint32_t rgba_;
};

} // namespace Orvik
