package vorlat.vorlatmaps.search.protocol;

import java.util.List;
import vorlat.core.RecordReader;
import vorlat.vorlatorvik.WorldPoint;

/**
 * A house or a street that was found.
 *
 * @param houses null unless the buildings of a street were searched for
 * @param houseRequest for a street, the query of that search
 */
public record Address(Card card, Houses houses, String houseRequest) {
    public record House(String name, WorldPoint position) {
        static House read(RecordReader in) {
            return new House(in.readString(), Card.readPoint(in));
        }
    }

    public record Houses(int zoomId, List<House> all) {
        static Houses read(RecordReader in) {
            return new Houses(in.readInt(), in.readList(House::read));
        }
    }

    static Address read(RecordReader in) {
        return new Address(Card.read(in), in.readOptional(Houses::read), in.readString());
    }
}
