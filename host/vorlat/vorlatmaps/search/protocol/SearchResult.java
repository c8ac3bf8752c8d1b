package vorlat.vorlatmaps.search.protocol;

import java.util.List;
import vorlat.core.RecordReader;
import vorlat.vorlatorvik.WorldPoint;

/**
 * All the pages of a search so far.
 *
 * @param showPoint where the map should go; null unless a query was searched for in a rectangle
 */
public record SearchResult(boolean hasMetaInfo, List<Address> addresses, List<Organization> organizations,
        List<String> categories, int organizationsFound, int organizationsLeft, int addressesFound, int addressesLeft,
        ShowPoint showPoint, View defaultView, boolean showList) {
    public enum View { ADDRESSES, ORGANIZATIONS }

    public record ShowPoint(WorldPoint position, int zoom, boolean focus) {
        static ShowPoint read(RecordReader in) {
            return new ShowPoint(Card.readPoint(in), in.readInt(), in.readBool());
        }
    }

    static SearchResult read(RecordReader in) {
        return new SearchResult(in.readBool(), in.readList(Address::read), in.readList(Organization::read),
                in.readList(RecordReader::readString), in.readInt(), in.readInt(), in.readInt(), in.readInt(),
                in.readOptional(ShowPoint::read), View.values()[in.readInt()], in.readBool());
    }
}
