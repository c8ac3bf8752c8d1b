package vorlat.vorlatmaps.search.protocol;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;
import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;

/** One user's review of one organisation. Whatever is absent is null. */
public final class Review {
    public record Author(String name, String login, String signPrivacy) {}

    /** @param own 1 for, 0 against */
    public record Votes(int positive, int negative, Integer own) {}

    public record Date(int year, int month, int day) {}

    public record Link(String title, String text) {}

    public enum Status { NEW, ACCEPTED, REJECTED }

    public record Moderation(Status status, Integer rejectionCode, String rejectionMessage) {}

    /** What the user thinks of one side of the organisation: -1, 0 or 1. */
    public record Attitude(String name, String caption, int value) {}

    private static final int ATTITUDE_TAG = 0;

    public final String oid;
    public Author author;
    public String reviewId;
    public String voteId;
    public Votes votes;
    public Integer rating;
    public String description;
    public List<Attitude> attitudes = new ArrayList<>();
    public String visitDate;

    // These come from the server and never go back.
    public String snippet;
    public String formattedPublishDate;
    public Date publishDate;
    public Link link;
    public Moderation moderation;

    public Review(String oid) {
        this.oid = oid;
    }

    Review(RecordReader in) {
        author = in.readOptional(it -> new Author(it.readString(), it.readString(), it.readString()));
        oid = in.readString();
        reviewId = in.readOptional(RecordReader::readString);
        voteId = in.readOptional(RecordReader::readString);
        snippet = in.readOptional(RecordReader::readString);
        votes = in.readOptional(it -> new Votes(it.readInt(), it.readInt(), it.readOptional(RecordReader::readInt)));
        formattedPublishDate = in.readOptional(RecordReader::readString);
        publishDate = in.readOptional(it -> new Date(it.readInt(), it.readInt(), it.readInt()));
        link = in.readOptional(it -> new Link(it.readString(), it.readString()));
        moderation = in.readOptional(Review::readModeration);
        rating = in.readOptional(RecordReader::readInt);
        description = in.readOptional(RecordReader::readString);
        attitudes = in.readList(Review::readAttitude);
        visitDate = in.readOptional(RecordReader::readString);
    }

    ByteBuffer toBuffer() {
        RecordWriter out = new RecordWriter();
        out.writeOptional(author, it -> out.writeString(it.name).writeString(it.login).writeString(it.signPrivacy));
        out.writeString(oid).writeOptional(reviewId, out::writeString).writeOptional(voteId, out::writeString);
        out.writeOptional(
                votes, it -> out.writeInt(it.positive).writeInt(it.negative).writeOptional(it.own, out::writeInt));
        out.writeOptional(rating, out::writeInt).writeOptional(description, out::writeString);
        out.writeList(attitudes,
                it -> out.writeInt(ATTITUDE_TAG).writeString(it.name).writeString(it.caption).writeInt(it.value));
        return out.writeOptional(visitDate, out::writeString).toBuffer();
    }

    private static Moderation readModeration(RecordReader in) {
        return new Moderation(Status.values()[in.readInt()], in.readOptional(RecordReader::readInt),
                in.readOptional(RecordReader::readString));
    }

    private static Attitude readAttitude(RecordReader in) {
        if (in.readInt() != ATTITUDE_TAG)
            throw new IllegalStateException("the engine passes on only attitude tags");
        return new Attitude(in.readString(), in.readString(), in.readInt());
    }
}
