package service.routing;

import com.google.protobuf.ByteString;
import com.google.protobuf.MessageLite;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import proto.RouterProto.Message;
import proto.RouterProto.Section;
import proto.v4.RouterSections.SectionBaseAttr;
import proto.v4.RouterSections.SectionGeometry;
import proto.v4.RouterSections.SectionLabels;
import proto.v4.RouterSections.SectionMeta;
import proto.v4.RouterSections.SectionVisibility;
import service.routing.Drive.Stretch;
import service.town.Point;
import service.town.Polyline;

/** Drives as the router's protobuf reply: a segment for each stretch, labelled with its class of road. */
public final class DriveReply {
    public static final int STRAIGHT_ON = 1;
    public static final int TURN_LEFT = 2;
    public static final int TURN_RIGHT = 3;
    public static final int POINT_ZOOM = 10;

    private static final int META = 1;
    private static final int GEOMETRY = 4;
    private static final int BASE_ATTR = 5;
    private static final int VISIBILITY = 8;
    private static final int LABELS = 9;
    private static final double LEAST_TURN_DEGREES = 30;

    private DriveReply() {}

    public static byte[] of(List<Drive> drives) {
        return Message.newBuilder()
                .setHeader(ByteString.copyFromUtf8("routes"))
                .addAllRoute(drives.stream().map(DriveReply::route).toList())
                .build()
                .toByteArray();
    }

    private static Message.Route route(Drive drive) {
        SectionGeometry.Builder geometry = SectionGeometry.newBuilder();
        SectionBaseAttr.Builder attributes = SectionBaseAttr.newBuilder();
        SectionLabels.Builder labels = SectionLabels.newBuilder();
        Polyline before = null;
        for (Stretch stretch : drive.stretches()) {
            geometry.addPart(part(stretch.path()));
            attributes.addAttr(SectionBaseAttr.Attributes.newBuilder()
                                       .setAction(before == null ? STRAIGHT_ON : actionBetween(before, stretch.path()))
                                       .setStreet(ByteString.copyFromUtf8(stretch.street().name())));
            String roadClass = stretch.street().roadClass().name().toLowerCase(Locale.ROOT);
            labels.addLabels(SectionLabels.Label.newBuilder().addText(ByteString.copyFromUtf8(roadClass)));
            before = stretch.path();
        }
        List<Integer> zooms = Collections.nCopies(drive.path().points().size(), POINT_ZOOM);
        return Message.Route.newBuilder()
                .addSection(section(META, meta(drive)))
                .addSection(section(GEOMETRY, geometry))
                .addSection(section(BASE_ATTR, attributes))
                .addSection(section(VISIBILITY, SectionVisibility.newBuilder().addAllZoom(zooms)))
                .addSection(section(LABELS, labels))
                .build();
    }

    private static SectionMeta.Builder meta(Drive drive) {
        return SectionMeta.newBuilder()
                .setDuration(drive.seconds())
                .setJamsDuration(drive.secondsInTraffic())
                .setLength((int) drive.path().length());
    }

    private static SectionGeometry.Part.Builder part(Polyline path) {
        SectionGeometry.Part.Builder part = SectionGeometry.Part.newBuilder();
        for (Point point : path.points())
            part.addPoint(SectionGeometry.Part.Point.newBuilder().setX(point.worldX()).setY(point.worldY()));
        return part;
    }

    private static int actionBetween(Polyline arrival, Polyline departure) {
        double turn = Math.IEEEremainder(departure.bearingAt(0) - arrival.bearingAt(arrival.length()), 360);
        if (Math.abs(turn) < LEAST_TURN_DEGREES)
            return STRAIGHT_ON;
        return turn < 0 ? TURN_LEFT : TURN_RIGHT;
    }

    private static Section.Builder section(int type, MessageLite.Builder content) {
        return Section.newBuilder().setType(type).setData(content.build().toByteString());
    }
}
