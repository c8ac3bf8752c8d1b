package service;

import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Pattern;

/** The decoded query of a URL. Every reader refuses the request when its parameter is missing or malformed. */
public final class Parameters {
    private static final Pattern DECIMAL = Pattern.compile("-?\\d+(\\.\\d+)?");
    private static final Pattern INTEGER = Pattern.compile("-?\\d{1,18}");

    /** A parameter without "=" has the value null. */
    private final Map<String, List<String>> values = new LinkedHashMap<>();

    public Parameters(String rawQuery) {
        if (rawQuery == null || rawQuery.isEmpty())
            return;
        for (String pair : rawQuery.split("&")) {
            String[] halves = pair.split("=", 2);
            values.computeIfAbsent(decode(halves[0]), name -> new ArrayList<>())
                    .add(halves.length == 2 ? decode(halves[1]) : null);
        }
    }

    /** In order of first appearance. */
    public List<String> names() {
        return List.copyOf(values.keySet());
    }

    public boolean has(String name) {
        return values.containsKey(name);
    }

    /** For the few parameters that may be repeated. */
    public List<String> all(String name) {
        return new ArrayList<>(values.getOrDefault(name, List.of()));
    }

    public String text(String name) {
        String value = single(name);
        BadRequest.unless(value != null, name + " has no value");
        return value;
    }

    public String text(String name, String fallback) {
        return has(name) ? text(name) : fallback;
    }

    public String nonEmpty(String name) {
        return matching(name, "(?s).+");
    }

    public String matching(String name, String regex) {
        String value = text(name);
        BadRequest.unless(value.matches(regex), name + "=" + value + " does not match " + regex);
        return value;
    }

    public String oneOf(String name, String... allowed) {
        String value = text(name);
        BadRequest.unless(Arrays.asList(allowed).contains(value),
                name + "=" + value + " is not one of " + Arrays.toString(allowed));
        return value;
    }

    /** Whether a parameter that takes no value is there. */
    public boolean flag(String name) {
        BadRequest.unless(!has(name) || single(name) == null, name + " takes no value");
        return has(name);
    }

    public long integer(String name) {
        return toInteger(name, text(name));
    }

    public int integer(String name, int min, int max) {
        long value = integer(name);
        BadRequest.unless(min <= value && value <= max, name + "=" + value + " is out of range");
        return (int) value;
    }

    public double decimal(String name) {
        return toDecimal(name, text(name));
    }

    /** Exactly {@code count} numbers with commas between them. */
    public double[] decimals(String name, int count) {
        String[] numbers = text(name).split(",", -1);
        BadRequest.unless(numbers.length == count, name + " needs " + count + " numbers");
        return Arrays.stream(numbers).mapToDouble(number -> toDecimal(name, number)).toArray();
    }

    /** The client's id, which every request after the start-up exchange carries. */
    public String uuid() {
        return nonEmpty("uuid");
    }

    public String lang() {
        return matching("lang", "[a-z]{2,3}[-_][A-Z]{0,3}");
    }

    public static long toInteger(String what, String text) {
        BadRequest.unless(INTEGER.matcher(text).matches(), what + ": " + text + " is not an integer");
        return Long.parseLong(text);
    }

    public static double toDecimal(String what, String text) {
        BadRequest.unless(DECIMAL.matcher(text).matches(), what + ": " + text + " is not a number");
        return Double.parseDouble(text);
    }

    private String single(String name) {
        BadRequest.unless(has(name), name + " is missing");
        BadRequest.unless(values.get(name).size() == 1, name + " is repeated");
        return values.get(name).get(0);
    }

    private static String decode(String text) {
        return URLDecoder.decode(text, StandardCharsets.UTF_8);
    }
}
