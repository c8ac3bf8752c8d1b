#pragma once

#include <optional>
#include <string>
#include <vector>

class TiXmlNode;

namespace IO {
class InputStream;
class OutputStream;
} // namespace IO

namespace GeoSearch {

/// One user's review of one organisation. Its three forms, for Java, from Java and for the server, are described in
/// docs/formats/search.md; the numbers of the enumerations are those of the first two.
struct Review {
    enum class CurrentUserVote : int { NEGATIVE = 0, POSITIVE = 1 };
    enum class ModerationStatus : int { NEW = 0, ACCEPTED = 1, REJECTED = 2 };
    enum class ModerationRejectionCode : int { UPPERCASE = 0, TRANSLIT = 1, SPURIOUS = 2, OTHER = 3 };
    enum class Attitude : int { NEGATIVE = -1, NEUTRAL = 0, POSITIVE = 1 };

    struct Author {
        std::string name;
        std::string login;
        std::string signPrivacy;

        void writeToStream(IO::OutputStream& out) const;
        void readFromStream(IO::InputStream& in);
        void serializeToTag(TiXmlNode* parent) const;
    };

    struct Votes {
        unsigned positiveCount = 0;
        unsigned negativeCount = 0;
        std::optional<CurrentUserVote> currentUserVote;

        void writeToStream(IO::OutputStream& out) const;

        /// A record without the user's vote keeps the one held. A review reads its votes afresh.
        void readFromStream(IO::InputStream& in);
    };

    /// The numbers as the server wrote them: the whole year, and January is 1.
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;

        void writeToStream(IO::OutputStream& out) const;
    };

    struct Link {
        std::string title;
        std::string text;

        void writeToStream(IO::OutputStream& out) const;
    };

    struct Moderation {
        ModerationStatus status = ModerationStatus::NEW;
        std::optional<ModerationRejectionCode> rejectionCode;
        std::optional<std::string> rejectionMessage;

        void writeToStream(IO::OutputStream& out) const;
    };

    /// A tag: what the user thinks of one side of the organisation, such as its service.
    struct Feature {
        /// The only type that has a value.
        static constexpr int ATTITUDE = 0;

        static Feature createAttitudeFeature(std::string name, std::string caption, Attitude value)
        {
            return {ATTITUDE, std::move(name), std::move(caption), value};
        }

        int type = ATTITUDE;
        std::string name;
        std::string caption;
        Attitude attitudeValue = Attitude::NEUTRAL;

        void writeToStream(IO::OutputStream& out) const;
        void readFromStream(IO::InputStream& in);
        void serializeToTag(TiXmlNode* parent) const;
    };

    std::string oid;                     ///< The organisation.
    std::optional<std::string> reviewId; ///< Absent until the server has stored the review.
    std::optional<std::string> voteId;   ///< What stands for the review in votes.
    std::optional<std::string> snippet;
    std::optional<Votes> votes;
    std::optional<std::string> formatedPublishDate;
    std::optional<Date> publishDate;
    std::optional<Link> link;
    std::optional<Moderation> moderation;
    std::optional<unsigned> rating;
    std::optional<std::string> description;
    std::vector<Feature> features;
    std::optional<std::string> visitDateAndTime;
    std::optional<Author> author;

    void writeToStream(IO::OutputStream& out) const;

    /// The form from Java is shorter than the one written for it: it lacks what only the server sets.
    void readFromStream(IO::InputStream& in);

    /// Appends the "entry" element of an upload.
    void serializeToTag(TiXmlNode* parent) const;
};

} // namespace GeoSearch
