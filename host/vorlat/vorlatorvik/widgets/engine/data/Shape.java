package vorlat.vorlatorvik.widgets.engine.data;

import java.util.List;
import vorlat.core.RecordReader;
import vorlat.vorlatorvik.Position;

/** What every object of a layer has. A point has one position, a line several. */
public record Shape(WidgetStyle style, String name, String description, List<Position> positions) {
    private static final int POINT = 0;

    static Shape read(RecordReader in) {
        WidgetStyle style = new WidgetStyle(in);
        boolean point = in.readInt() == POINT;
        return new Shape(style, in.readString(), in.readString(),
                point ? List.of(Position.read(in)) : in.readList(Position::read));
    }

    public boolean isPoint() {
        return positions.size() == 1;
    }
}
