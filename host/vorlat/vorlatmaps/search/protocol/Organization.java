package vorlat.vorlatmaps.search.protocol;

import java.util.List;
import vorlat.core.RecordReader;

/** A business that was found. The rating, the hours and the texts of a source link may be null. */
public record Organization(Card card, String id, String name, String address, String postalCode, String fullAddress,
        List<String> urls, List<Phone> phones, List<String> categories, Advertisement advertisement, boolean unverified,
        Rating rating, List<Feature> features, Hours hours, List<SourceLink> sourceLinks) {
    public record Phone(String type, String info, String number) {
        static Phone read(RecordReader in) {
            return new Phone(in.readString(), in.readString(), in.readString());
        }
    }

    /** Its text is empty when there is none. */
    public record Advertisement(String title, String text, String extra, List<String> disclaimers, String url) {
        static Advertisement read(RecordReader in) {
            return new Advertisement(in.readString(), in.readString(), in.readString(),
                    in.readList(RecordReader::readString), in.readString());
        }
    }

    public record Rating(int ratings, int reviews, float score) {
        static Rating read(RecordReader in) {
            return new Rating(in.readInt(), in.readInt(), in.readFloat());
        }
    }

    public record Value(String id, String text) {
        static Value read(RecordReader in) {
            return new Value(in.readString(), in.readString());
        }
    }

    /** @param value a list of {@link Value}s, one of them, or a Boolean */
    public record Feature(String id, String name, Object value, boolean preview) {
        private static final int ENUM = 0;
        private static final int TEXT = 1;

        static Feature read(RecordReader in) {
            int type = in.readInt();
            String id = in.readString();
            String name = in.readString();
            if (type == ENUM)
                return new Feature(id, name, in.readList(Value::read), false);
            return new Feature(id, name, type == TEXT ? Value.read(in) : in.readBool(), in.readBool());
        }
    }

    public record SourceLink(String sourceName, String sourceUri, int kind, String href) {
        static SourceLink read(RecordReader in) {
            return new SourceLink(in.readOptional(RecordReader::readString), in.readOptional(RecordReader::readString),
                    in.readInt(), in.readOptional(RecordReader::readString));
        }
    }

    static Organization read(RecordReader in) {
        return new Organization(Card.read(in), in.readString(), in.readString(), in.readString(), in.readString(),
                in.readString(), in.readList(RecordReader::readString), in.readList(Phone::read),
                in.readList(RecordReader::readString), Advertisement.read(in), in.readBool(),
                in.readOptional(Rating::read), in.readList(Feature::read), in.readOptional(Hours::read),
                in.readList(SourceLink::read));
    }
}
