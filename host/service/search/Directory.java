package service.search;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.function.Function;
import service.town.House;
import service.town.Point;
import service.town.Shop;
import service.town.Street;
import service.town.Town;

/** Finds things in the town, nearest first. A thing matches when every word of the query is in its description. */
final class Directory {
    private final List<String> words;
    private final Point centre;

    Directory(String query, Point centre) {
        this.words = wordsOf(query);
        this.centre = centre;
    }

    static Optional<Shop> shopOf(String oid) {
        return Town.get().shops().stream().filter(shop -> Cards.oidOf(shop).equals(oid)).findFirst();
    }

    /** All of them for an empty query. */
    List<Shop> shops() {
        return find(Town.get().shops(), shop -> shop.name() + " " + shop.house().address(), Shop::position);
    }

    List<Street> streets() {
        return words.isEmpty() ? List.of() : find(Town.get().streets(), Street::name, Cards::middleOf);
    }

    List<House> houses() {
        return words.isEmpty() ? List.of() : find(Town.get().houses(), House::address, House::centre);
    }

    private <T> List<T> find(List<T> things, Function<T, String> description, Function<T, Point> place) {
        List<T> found = new ArrayList<>(things);
        found.removeIf(thing -> !wordsOf(description.apply(thing)).containsAll(words));
        found.sort(Comparator.comparingDouble(thing -> place.apply(thing).distanceTo(centre)));
        return found;
    }

    private static List<String> wordsOf(String text) {
        return Arrays.stream(text.toLowerCase(Locale.ROOT).split("[ ,]")).filter(word -> !word.isEmpty()).toList();
    }
}
