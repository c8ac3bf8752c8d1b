package vorlat.vorlatorvik.widgets.engine.data;

import java.util.List;
import vorlat.core.RecordReader;

/** What a package adds to the map screen. It is for the application to carry out. */
public record WidgetConfig(WidgetInfo info, String logoStyle, boolean needsAuth, List<Property> properties,
        List<LegacyStyle> styles, List<Event> events, List<Action> actions, List<Button> buttons,
        String localStylesUrl) {
    public static final int ORDINARY_LAYER = 0;
    public static final int TRANSPORT_LAYER = 1;

    public enum Trigger { MAP, TIMER, ON_START }

    public enum Target { MAP, WEB, INTENT }

    public enum ValueKind { OAUTH, UUID, LOGIN, LANG, LITERAL }

    public record Property(String name, String value, boolean save) {
        static Property read(RecordReader in) {
            return new Property(in.readString(), in.readString(), in.readBool());
        }
    }

    public record LegacyIcon(int bindX, int bindY, int balloonX, int balloonY, int fromZoom, int toZoom, String url) {
        static LegacyIcon read(RecordReader in) {
            return new LegacyIcon(in.readInt(), in.readInt(), in.readInt(), in.readInt(), in.readInt(), in.readInt(),
                    in.readString());
        }
    }

    public record IconList(List<LegacyIcon> icons, float scale) {
        static IconList read(RecordReader in) {
            return new IconList(in.readList(LegacyIcon::read), in.readFloat());
        }
    }

    public record LegacyStyle(String name, List<IconList> iconLists) {
        static LegacyStyle read(RecordReader in) {
            return new LegacyStyle(in.readString(), in.readList(IconList::read));
        }
    }

    public record Event(int value, Trigger trigger, List<String> actions) {
        static Event read(RecordReader in) {
            return new Event(in.readInt(), Trigger.values()[in.readInt()], in.readList(RecordReader::readString));
        }
    }

    public record Param(String name, String value, ValueKind kind) {
        static Param read(RecordReader in) {
            return new Param(in.readString(), in.readString(), ValueKind.values()[in.readInt()]);
        }
    }

    public record Action(String name, int fromZoom, int toZoom, int layerKind, WidgetUrl url, String shortUrl,
            String intentAction, Target target, List<Param> params) {
        static Action read(RecordReader in) {
            return new Action(in.readString(), in.readInt(), in.readInt(), in.readInt(), WidgetUrl.read(in),
                    in.readString(), in.readString(), Target.values()[in.readInt()], in.readList(Param::read));
        }
    }

    public record ButtonIcon(String icon, String id) {
        static ButtonIcon read(RecordReader in) {
            return new ButtonIcon(in.readString(), in.readString());
        }
    }

    public record Button(String name, String priority, List<String> actions, List<ButtonIcon> icons) {
        static Button read(RecordReader in) {
            return new Button(in.readString(), in.readString(), in.readList(RecordReader::readString),
                    in.readList(ButtonIcon::read));
        }
    }

    public static WidgetConfig read(RecordReader in) {
        return new WidgetConfig(WidgetInfo.read(in), in.readString(), in.readBool(), in.readList(Property::read),
                in.readList(LegacyStyle::read), in.readList(Event::read), in.readList(Action::read),
                in.readList(Button::read), in.readString());
    }

    public Action action(String name) {
        return actions.stream().filter(action -> action.name().equals(name)).findFirst().orElseThrow();
    }
}
