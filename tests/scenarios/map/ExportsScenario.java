package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;

/** The Java VM binds a native method only when it is first called, so a misspelt name could go unseen. */
final class ExportsScenario {
    private static final Path BUILD = Path.of(System.getProperty("vorlat.build"));

    @Test
    void theLibraryExportsTheApplicationsNativeMethodsAndNothingElse() throws Exception {
        List<String> exported = exportedNames();
        assertTrue(exported.remove("JNI_OnLoad"));
        List<String> unbound = new ArrayList<>();
        for (String name : nativeMethodNames()) {
            if (!exported.remove(name))
                unbound.add(name);
        }
        assertEquals(List.of(), unbound, "native methods without an export");
        assertEquals(List.of(), exported, "exports without a native method");
        assertEquals(229, nativeMethodNames().size(), "the size of the Java contract");
    }

    private static List<String> exportedNames() throws IOException {
        String library = BUILD.resolve("libvorlatmaps_340.so").toString();
        Process nm = new ProcessBuilder("nm", "--dynamic", "--defined-only", "--just-symbols", library).start();
        return new ArrayList<>(nm.inputReader().lines().toList());
    }

    private static List<String> nativeMethodNames() throws IOException, ClassNotFoundException {
        List<String> names = new ArrayList<>();
        try (JarFile host = new JarFile(BUILD.resolve("host.jar").toFile())) {
            for (JarEntry entry : Collections.list(host.entries())) {
                if (entry.getName().matches("vorlat/.*\\.class"))
                    names.addAll(nativeMethodNamesOf(entry.getName().replace(".class", "")));
            }
        }
        return names;
    }

    private static List<String> nativeMethodNamesOf(String path) throws ClassNotFoundException {
        Class<?> type = Class.forName(path.replace('/', '.'), false, ExportsScenario.class.getClassLoader());
        List<Method> natives = Arrays.stream(type.getDeclaredMethods())
                                       .filter(method -> Modifier.isNative(method.getModifiers()))
                                       .toList();
        List<String> names = new ArrayList<>();
        for (Method method : natives) {
            String name = "Java_" + mangle(path + "/" + method.getName());
            boolean overloaded = natives.stream().filter(other -> other.getName().equals(method.getName())).count() > 1;
            names.add(overloaded ? name + "__" + mangle(parametersOf(method)) : name);
        }
        return names;
    }

    private static String parametersOf(Method method) {
        return Arrays.stream(method.getParameterTypes()).map(Class::descriptorString).collect(Collectors.joining());
    }

    private static String mangle(String name) {
        return name.replace("_", "_1").replace(";", "_2").replace("[", "_3").replace("$", "_00024").replace('/', '_');
    }
}
