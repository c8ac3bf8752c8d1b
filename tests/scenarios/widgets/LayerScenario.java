package scenarios.widgets;

import static java.nio.charset.StandardCharsets.ISO_8859_1;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import scenarios.MapScenario;
import service.Fault;
import service.Response;
import service.Xml;
import service.markup.Markup;
import service.markup.StyleEndpoint;
import service.markup.TownLayers;
import service.tiles.TileContent;
import service.tiles.TileEndpoint;
import service.town.Point;
import service.town.Town;
import vorlat.vorlatorvik.Position;
import vorlat.vorlatorvik.widgets.engine.WidgetManager;
import vorlat.vorlatorvik.widgets.engine.data.Offset;
import vorlat.vorlatorvik.widgets.engine.data.Shape;
import vorlat.vorlatorvik.widgets.engine.data.TransportLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetConfig;
import vorlat.vorlatorvik.widgets.engine.data.WidgetIcon;
import vorlat.vorlatorvik.widgets.engine.data.WidgetInfo;
import vorlat.vorlatorvik.widgets.engine.data.WidgetLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetStyle;
import vorlat.vorlatorvik.widgets.engine.data.WidgetUrl;

class LayerScenario extends MapScenario {
    private static final String PATH = "layer";

    private final Answers answers = new Answers();
    private WidgetManager manager;

    @AfterEach
    void closeManager() {
        if (manager != null)
            manager.close();
    }

    private void request(String path, int kind) {
        if (manager == null) {
            startApplication();
            manager = new WidgetManager(answers, 1);
        }
        manager.requestLayer(
                WidgetInfo.TOWN_GUIDE, "show", new WidgetUrl(WidgetUrl.Type.HTTP, service.url(path)), kind);
    }

    private void request(String document) {
        service.serve(PATH, request -> Response.xml(document).gzipped());
        request(PATH, WidgetConfig.ORDINARY_LAYER);
    }

    private static String layerOf(String styles, Xml... objects) {
        return Markup.document(Xml.of("repr:Representation").raw(styles), Markup.collection(List.of(objects)))
                .document();
    }

    private static Xml styled(String name) {
        return Markup.point(Point.CENTRE).add("vmaps:style", "#" + name);
    }

    private static Xml metaData(String content) {
        return Markup.metaData(Xml.of("vmaps:AnyMetaData").raw(content));
    }

    private static String icon(String href) {
        return "<repr:iconStyle><repr:href>" + href + "</repr:href><repr:offset x='-3' y='4'/></repr:iconStyle>";
    }

    private static String style(String name, String content) {
        return "<repr:Style gml:id='" + name + "'>" + content + "</repr:Style>";
    }

    private static String describeIcon(WidgetStyle style, int zoom) {
        try (WidgetIcon icon = style.iconAt(zoom)) {
            return (icon.isBroken() ? "broken" : "sound") + "|" + icon.mediaType() + "|"
                    + new String(icon.data(), ISO_8859_1) + "|" + icon.offset().x() + "," + icon.offset().y();
        }
    }

    @Test
    void layerArrivesWithEveryFieldWhateverItsPrefixes() {
        Xml camera =
                styled("sight")
                        .add("gml:name", "Gate")
                        .add("gml:name", "ignored")
                        .add("gml:description", "Old")
                        .add(metaData(
                                "<url>u</url><action>a</action><balloon><title>T<icon style='#sight'/></title><subtitle>S</subtitle></balloon>"
                                + "<CameraMetaData><directions><direction>90</direction><direction>-1</direction></directions><kind>2</kind></CameraMetaData>"));
        Xml line = Xml.of("vmaps:GeoObject", Xml.of("gml:LineString").add("gml:posList", "1 2 3.5 4"));
        String canonical = Markup.document(Markup.collection(List.of(camera, line))
                                                   .add("vmaps:style", "#sight")
                                                   .add(metaData("<url>next</url><action>more</action>")))
                                   .document();
        String renamed = canonical.replace("vmaps:", "v:")
                                 .replace("xmlns:vmaps", "xmlns:v")
                                 .replace("gml:", "g:")
                                 .replace("xmlns:gml", "xmlns:g");
        String byDefault = canonical.replace("gml:", "")
                                   .replace("xmlns:gml", "xmlns")
                                   .replace("<vmaps:AnyMetaData>", "<vmaps:AnyMetaData xmlns=''>");

        for (String document : List.of(canonical, renamed, byDefault)) {
            request(document);
            try (WidgetLayer layer = answers.next(WidgetLayer.class)) {
                assertEquals(List.of(WidgetInfo.TOWN_GUIDE, "sight", "next", "more", "show"),
                        List.of(layer.info(), layer.style().id(), layer.url(), layer.action(), layer.requestedBy()));
                assertEquals(
                        "GeoObject[shape=Shape[style=#sight, name=Gate, description=Old, "
                                + "positions=[Position[latitude=52.0, longitude=20.0]]], url=u, action=a, balloon=Balloon["
                                + "title=[BalloonItem[style=#, text=T, icon=false], BalloonItem[style=#sight, text=, icon=true]], "
                                + "subtitle=[BalloonItem[style=#, text=S, icon=false]]], "
                                + "camera=Camera[directions=[90, -1], speed=null, kind=2]]",
                        layer.objects().get(0).toString());
                assertEquals(
                        List.of(new Position(2, 1), new Position(4, 3.5f)), layer.objects().get(1).shape().positions());
            }
        }
    }

    @Test
    void stylesGiveTheirIconsAfterTheManagerIsClosed() {
        service.endpoint(StyleEndpoint.class)
                .define("served",
                        icon("data:a/b,far")
                                + "<repr:Overwrite><repr:Filter><repr:zoomRange min='1' max='9'/></repr:Filter>"
                                + icon("data:a/b,near")
                                + "<repr:balloonStyle><repr:offset x='5' y='-6'/></repr:balloonStyle></repr:Overwrite>");
        request(layerOf(style("base64", icon("data:image/png;base64,AP9B")) + style("percent", icon("data:x/y,%00%ff+"))
                                + style("external", icon(service.url("icon.png"))) + style("bare", ""),
                styled("served"), styled("base64"), styled("percent"), styled("external"), styled("bare"),
                Markup.point(Point.CENTRE)));

        try (WidgetLayer layer = answers.next(WidgetLayer.class)) {
            manager.close();
            List<WidgetStyle> styles = layer.objects().stream().map(object -> object.shape().style()).toList();
            assertEquals(List.of("sound|a/b|far|-3,4", "sound|image/png|\0\u00ffA|-3,4", "sound|x/y|\0\u00ff+|-3,4",
                                 "sound|||-3,4", "broken|||0,0", "broken|||0,0"),
                    styles.stream().map(style -> describeIcon(style, 10)).toList());
            assertEquals("sound|a/b|near|-3,4", describeIcon(styles.get(0), 257));
            assertEquals(List.of(new Offset(5, -6), new Offset(0, 0)),
                    List.of(styles.get(0).balloonOffsetAt(9), styles.get(0).balloonOffsetAt(10)));
            assertEquals(List.of(true, false), List.of(styles.get(0).hasBalloon(), styles.get(5).hasBalloon()));
        }
        assertEquals(List.of(), service.requests("icon.png"));
    }

    @Test
    void eachBadLayerGivesOneErrorAndTheNextLoads() {
        for (String bad : List.of("<a></b>", "<a>".repeat(100_000), layerOf(style("s", icon("data:,100%"))),
                     layerOf("", styled("unknown")))) {
            request(bad);
            answers.next(Answers.Failure.class);
        }
        request("nowhere", WidgetConfig.ORDINARY_LAYER);
        answers.next(Answers.Failure.class);

        service.endpoint(StyleEndpoint.class).define("unknown", "");
        request(layerOf("", styled("unknown")));
        answers.next(WidgetLayer.class).close();
    }

    @Test
    void bodyCutOnTheFirstAttemptGivesOneLayer() {
        service.script(TownLayers.SHOPS_PATH, 1, Fault.cutBody(100));
        request(TownLayers.SHOPS_PATH, WidgetConfig.ORDINARY_LAYER);
        manager.requestConfig(WidgetInfo.TOWN_GUIDE);
        try (WidgetLayer layer = answers.next(WidgetLayer.class)) {
            assertEquals(Town.get().shops().size() + 1, layer.objects().size());
        }
        answers.next(WidgetConfig.class);
        assertEquals(2, service.requests(TownLayers.SHOPS_PATH).size());
    }

    @Test
    void vehiclesAreRetriedFromThePaceOfTheLastLayerEverLessOftenUntilCancelled() {
        Xml tram = styled("sight").add(metaData("<vehicle_type>tramway</vehicle_type><direction>270</direction>"
                                                + "<speed>25</speed><route>4</route><route_name>Quay</route_name>"));
        Xml timing = metaData("<meta><next_update>30</next_update><transport_expire_in>60</transport_expire_in>"
                              + "<retry_timeout>1</retry_timeout></meta>");
        service.serve(PATH, request -> Response.xml(Markup.document(Markup.collection(List.of(tram)).add(timing))));
        request(PATH, WidgetConfig.TRANSPORT_LAYER);
        try (TransportLayer layer = answers.next(TransportLayer.class)) {
            assertEquals(List.of(30, 60, 1), List.of(layer.nextUpdate(), layer.expireIn(), layer.retryTimeout()));
            TransportLayer.Vehicle vehicle = layer.vehicles().get(0);
            assertEquals(new TransportLayer.Vehicle(
                                 vehicle.shape(), TransportLayer.VehicleType.TRAMWAY, 270, 25, "4", "Quay"),
                    vehicle);
        }

        Clock.stop();
        service.forgetRequests();
        service.script(PATH, Fault.status(503));
        request(PATH, WidgetConfig.TRANSPORT_LAYER);
        // The waits double from the layer's second, up to two minutes.
        for (int attempts = 1; attempts <= 8; attempts++) {
            awaitRequests(PATH, attempts);
            Phone.settle();
            Phone.advance(Duration.ofSeconds(Math.min(1L << (attempts - 1), 120)).minusMillis(500));
            Phone.settle();
            assertEquals(attempts, service.requests(PATH).size());
            if (attempts == 8)
                manager.cancelAll();
            Phone.advance(Duration.ofMillis(500));
        }
        Phone.advance(Duration.ofSeconds(5));
        Phone.settle();
        assertEquals(8, service.requests(PATH).size());
        assertTrue(answers.isEmpty());
    }

    @Test
    void closedFromItsOwnCallbackTheManagerSaysNothingMore() {
        startApplication();
        Answers closing = new Answers() {
            @Override
            public void onConfig(WidgetConfig config) {
                manager.close();
                super.onConfig(config);
            }
        };
        manager = new WidgetManager(closing, 1);
        manager.requestConfig(WidgetInfo.TOWN_GUIDE);
        manager.requestLayer(WidgetInfo.TOWN_GUIDE, "", new WidgetUrl(WidgetUrl.Type.BROKEN, ""), 0);
        closing.next(WidgetConfig.class);
        Phone.settle();
        assertTrue(closing.isEmpty());
    }

    @Test
    void liveBusesAreAnnouncedByTheMapsMetadata() {
        service.endpoint(TileEndpoint.class).setContent(TileContent.offering("gps_buses"));
        startApplication();
        assertFalse(WidgetManager.isGpsBusesInMeta(Point.CENTRE.worldX(), Point.CENTRE.worldY()));
        openMap();
        assertTrue(WidgetManager.isGpsBusesInMeta(Point.CENTRE.worldX(), Point.CENTRE.worldY()));
    }
}
