#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLDelegate.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvik {

/// The picture of a style: the bytes of a "data:" URL, or any other reference, which is kept as text and never
/// fetched. Immutable.
class VMapsMLImage {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLImage>;

    VMapsMLImage(std::string mediaType, std::vector<uint8_t> data)
        : mediaType_(std::move(mediaType))
        , data_(std::move(data))
    {}
    explicit VMapsMLImage(std::string reference) : isExternal_(true), reference_(std::move(reference)) {}

    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    static SharedPtr createImageWithDataProtocol(std::string_view url, const VMapsMLErrorCollector::SharedPtr& errors);
    /// Only the length is checked: a character outside the alphabet, even a blank, counts as 'A'.
    static SharedPtr createImageWithBase64String(std::string_view payload, std::string mediaType,
                                                 const VMapsMLErrorCollector::SharedPtr& errors);
    /// An escape is decoded only while the collector holds no error, so one from before fails it.
    static SharedPtr createImageWithUrlEncodedString(std::string_view payload, std::string mediaType,
                                                     const VMapsMLErrorCollector::SharedPtr& errors);
    static SharedPtr createImageWithExternalProtocol(std::string_view reference,
                                                     const VMapsMLErrorCollector::SharedPtr& errors);

    /// Bytes are always written in Base64.
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;

    /// Empty for an external image, like the data.
    [[nodiscard]] const std::string& getMediaType() const { return mediaType_; }
    [[nodiscard]] const std::vector<uint8_t>& getData() const { return data_; }

    bool operator==(const VMapsMLImage&) const = default;

private:
    bool isExternal_ = false;
    std::string reference_;
    std::string mediaType_;
    std::vector<uint8_t> data_;
};

} // namespace Orvik
