package scenarios.widgets;

import static java.nio.charset.StandardCharsets.UTF_8;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Profile;
import phone.Storage;
import scenarios.ServiceScenario;
import vorlat.core.RecordWriter;
import vorlat.vorlatorvik.widgets.engine.WidgetManager;
import vorlat.vorlatorvik.widgets.engine.data.Offset;
import vorlat.vorlatorvik.widgets.engine.data.WidgetConfig;
import vorlat.vorlatorvik.widgets.engine.data.WidgetDescription;
import vorlat.vorlatorvik.widgets.engine.data.WidgetIcon;
import vorlat.vorlatorvik.widgets.engine.data.WidgetInfo;
import vorlat.vorlatorvik.widgets.engine.data.WidgetLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetStyle;
import vorlat.vorlatorvik.widgets.engine.data.WidgetUrl;

class PackageScenario extends ServiceScenario {
    private static final WidgetInfo BUILT_IN = WidgetInfo.TOWN_GUIDE;
    private static final WidgetInfo ZIPPED =
            new WidgetInfo(true, "/removable/widgets/guide.zip", "widget://styles.xml");

    private final Answers answers = new Answers();

    private WidgetManager start() {
        Phone.start();
        return new WidgetManager(answers, 1);
    }

    private static byte[] zippedGuide() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        Path folder = Path.of(System.getProperty("vorlat.source"), "resources/package", BUILT_IN.path());
        try (ZipOutputStream zip = new ZipOutputStream(bytes); Stream<Path> files = Files.list(folder)) {
            for (Path file : files.toList()) {
                zip.putNextEntry(new ZipEntry(file.getFileName().toString()));
                Files.copy(file, zip);
            }
        }
        return bytes.toByteArray();
    }

    private static void install(Storage.Root root, String name, byte[] content) throws IOException {
        Files.write(Files.createDirectories(Storage.folderOf(root).resolve("widgets")).resolve(name), content);
    }

    @Test
    void folderAndZipGiveTheSameRecords() throws IOException {
        install(Storage.Root.REMOVABLE, "guide.zip", zippedGuide());
        WidgetManager manager = start();
        List<String> configs =
                Stream.of(BUILT_IN, ZIPPED)
                        .map(widget -> {
                            manager.requestDescription(widget);
                            manager.requestConfig(widget);
                            assertEquals(new WidgetDescription(widget, 2, 1, "Vorlat", "town-guide", "Town guide",
                                                 "The sights, shops and buses of Alderwick", "Now shows the buses too",
                                                 false),
                                    answers.next(WidgetDescription.class));
                            return answers.next(WidgetConfig.class).toString().replace(widget.toString(), "");
                        })
                        .toList();
        assertEquals(configs.get(0), configs.get(1));

        manager.requestLayer(
                ZIPPED, "sights", new WidgetUrl(WidgetUrl.Type.LOCAL, "sights.xml"), WidgetConfig.ORDINARY_LAYER);
        try (WidgetLayer layer = answers.next(WidgetLayer.class)) {
            manager.close();
            WidgetStyle style = layer.objects().get(0).shape().style();
            try (WidgetIcon icon = style.iconAt(15)) {
                style.close();
                assertEquals("PNG", new String(icon.data(), 1, 3, UTF_8));
                assertEquals(new Offset(-16, -16), icon.offset());
            }
        }
    }

    @Test
    void localeChoosesTheTexts() {
        Profile.setLocale("de", "AT");
        try (WidgetManager manager = start()) {
            manager.requestDescriptions(List.of(new WidgetInfo(false, "widgets/town_guide", ""), BUILT_IN, ZIPPED));
            assertEquals(List.of(new WidgetDescription(BUILT_IN, 2, 1, "Vorlat", "town-guide", "Stadtführer",
                                 "Sehenswürdigkeiten, Geschäfte und Busse in Alderwick", "Zeigt jetzt auch die Busse",
                                 false)),
                    answers.next(Answers.Listed.class).descriptions());
        }
    }

    @Test
    void listEndsWithItsBufferWhateverItsCountSays() throws ReflectiveOperationException {
        Method request =
                WidgetManager.class.getDeclaredMethod("nativeRequestWidgetDescriptions", ByteBuffer.class, long.class);
        Field handle = WidgetManager.class.getDeclaredField("handle");
        request.setAccessible(true);
        handle.setAccessible(true);
        RecordWriter list = new RecordWriter()
                                    .writeInt(Integer.MAX_VALUE)
                                    .writeInt(-7)
                                    .writeString(BUILT_IN.path())
                                    .writeString("");

        try (WidgetManager manager = start()) {
            request.invoke(null, list.writeInt(1).toBuffer(), handle.get(manager));
            assertEquals(1, answers.next(Answers.Listed.class).descriptions().size());
        }
    }

    @Test
    void configurationArrivesWithEveryField() throws IOException {
        install(Storage.Root.DATA, "config.xml",
                String.join("", "<config vorlat-auth=''><local-styles url='widget://s'/><logo style='l'/>",
                              "<properties><property name='p' value='v' save=''/></properties>",
                              "<styles><style name='s'><icons scalefactor='1.5'>",
                              "<icon url='u' bindX='1' bindY='2' balloonX='3' balloonY='4' fromZoom='5' toZoom='6'/>",
                              "</icons><icons scalefactor='2'/></style></styles>",
                              "<events><event type='timer' value='7'><actions><action>a</action></actions></event></events>",
                              "<actions><action name='a' target='intent' id='i' fromZoom='8' toZoom='9' parser='1' url='widget://f'",
                              " shortUrl='short'><param name='n' value='vorlat.uuid'/><param name='m'/></action></actions>",
                              "<buttons><button name='b' priority='high'><actions><action>a</action></actions>",
                              "<icons><icon id='on'>t</icon></icons></button></buttons></config>")
                        .getBytes(UTF_8));
        WidgetInfo widget = new WidgetInfo(false, "widgets/", "");
        var icons =
                List.of(new WidgetConfig.IconList(List.of(new WidgetConfig.LegacyIcon(1, 2, 3, 4, 5, 6, "u")), 1.5f),
                        new WidgetConfig.IconList(List.of(), 2));
        var params = List.of(new WidgetConfig.Param("n", "vorlat.uuid", WidgetConfig.ValueKind.UUID),
                new WidgetConfig.Param("m", "", WidgetConfig.ValueKind.LITERAL));
        var action = new WidgetConfig.Action("a", 8, 9, 1, new WidgetUrl(WidgetUrl.Type.LOCAL, "f"), "short", "i",
                WidgetConfig.Target.INTENT, params);
        var button =
                new WidgetConfig.Button("b", "high", List.of("a"), List.of(new WidgetConfig.ButtonIcon("t", "on")));

        try (WidgetManager manager = start()) {
            manager.requestConfig(widget);
            assertEquals(new WidgetConfig(widget, "l", true, List.of(new WidgetConfig.Property("p", "v", true)),
                                 List.of(new WidgetConfig.LegacyStyle("s", icons)),
                                 List.of(new WidgetConfig.Event(7, WidgetConfig.Trigger.TIMER, List.of("a"))),
                                 List.of(action), List.of(button), "widget://s"),
                    answers.next(WidgetConfig.class));
        }
    }

    @Test
    void onlySoundZipsOnTheCardAreListed() throws IOException {
        try (WidgetManager manager = start()) {
            manager.requestCustomDescriptions();
            assertEquals(List.of(), answers.next(Answers.Found.class).descriptions());

            install(Storage.Root.REMOVABLE, "guide.zip", zippedGuide());
            install(Storage.Root.REMOVABLE, "damaged.zip", Arrays.copyOf(zippedGuide(), 900));
            install(Storage.Root.REMOVABLE, "guide.txt", zippedGuide());
            manager.requestCustomDescriptions();
            assertEquals(List.of(ZIPPED),
                    answers.next(Answers.Found.class).descriptions().stream().map(WidgetDescription::info).toList());

            manager.requestConfig(new WidgetInfo(true, "/removable/widgets/damaged.zip", ""));
            answers.next(Answers.Failure.class);
            assertTrue(answers.isEmpty());
        }
    }
}
