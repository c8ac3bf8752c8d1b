#pragma once

#include "search/reviews/Review.h"

class TiXmlElement;

namespace GeoSearch {

/// Reads the "entry" element of a review reply.
class ReviewParser {
public:
    /// The review id and the vote id are required in a list, but not in the user's own review.
    enum class ParserMode { STRICT, LENIENT };

    explicit ReviewParser(ParserMode mode) : mode_(mode) {}

    /// Nothing, and a log line, for a malformed entry.
    [[nodiscard]] std::optional<Review> parse(const TiXmlElement* entry) const;

private:
    bool parseInto(const TiXmlElement* entry, Review& review) const;
    bool parseOptionalStringAccordingToMode(const TiXmlElement* entry, const char* tag,
                                            std::optional<std::string>& value) const;

    ParserMode mode_;
};

} // namespace GeoSearch
