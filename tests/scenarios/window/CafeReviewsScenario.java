package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.search.ReviewEndpoint;

/** The reviews of the cafe that the user chose, which the user reads and adds to. */
class CafeReviewsScenario extends WindowScenario {
    /** Every cafe starts with reviews that rate it 5, 4 and 3; the window's own rates it 4. */
    @Test
    void aPublishedReviewCountsAtOnceInTheRatingThatTheReviewsAreToldWith() {
        open();
        press("Cafes");
        Phone.await("the cafes", () -> hasTold("the nearest is"));
        assertEquals(List.of("rated 4.0 of 5 by 3: 3 reviews, the newest 2:"), countsAfter("Reviews"));

        press("Write a review");
        Phone.await("the new rating", () -> hasTold(" is now "));
        assertEquals("is now rated 4.0 of 5 by 4", lastTold().substring(lastTold().indexOf("is now")));
        assertEquals(List.of("rated 4.0 of 5 by 4: 4 reviews, the newest 2:"), countsAfter("Reviews"));

        int before = told.size();
        press("Write a review");
        Phone.await("the second review", () -> told.stream().skip(before).anyMatch(line -> line.contains(" is now ")));
        assertTrue(told.stream().skip(before).anyMatch(
                           line -> line.endsWith("is published, in the place of your earlier one")),
                String.join("\n", told.subList(before, told.size())));
        assertEquals(List.of("rated 4.0 of 5 by 4: 4 reviews, the newest 2:"), countsAfter("Reviews"));
    }

    /** The stars are offered from five down, the window's own or the user's earlier choice picked already. */
    @Test
    void theStarsAndWordsThatTheUserChoosesArePublished() {
        open();
        List<String> offered = new ArrayList<>();
        demo.setAsker(new Demo.Asker() {
            @Override
            public void choose(String question, List<String> choices, String suggestion, Consumer<String> answer,
                    Runnable declined) {
                offered.add(choices + " " + suggestion);
                answer.accept("1");
            }

            @Override
            public void write(String question, String suggestion, Consumer<String> answer, Runnable declined) {
                answer.accept("Cold tea, and a long wait.");
            }
        });
        press("Cafes");
        Phone.await("the cafes", () -> hasTold("the nearest is"));
        press("Write a review");
        Phone.await("the new rating", () -> hasTold(" is now "));
        assertTrue(hasTold("(1 of 5) is published"), String.join("\n", told));
        assertEquals("is now rated 3.3 of 5 by 4", lastTold().substring(lastTold().indexOf("is now")));
        press("Reviews");
        Phone.await("the reviews", () -> hasTold(": Cold tea, and a long wait."));
        assertTrue(hasTold("(1 of 5): Cold tea, and a long wait."), String.join("\n", told));

        press("Write a review");
        Phone.await("the second choice of stars", () -> offered.size() == 2);
        assertEquals(List.of("[5, 4, 3, 2, 1] 4", "[5, 4, 3, 2, 1] 1"), offered);
    }

    /** The line that the reviews begin with, from the rating on. */
    private List<String> countsAfter(String label) {
        int before = told.size();
        press(label);
        Phone.await("the reviews", () -> told.stream().skip(before).anyMatch(CafeReviewsScenario::isCounts));
        return told.stream()
                .skip(before)
                .filter(CafeReviewsScenario::isCounts)
                .map(line -> line.substring(line.indexOf("rated")))
                .toList();
    }

    private static boolean isCounts(String line) {
        return line.contains(" reviews") && line.contains("rated");
    }

    /**
     * Each number of stars comes with words of its own, and the user's earlier words come back while the stars stay as
     * they were. Declining either question sends nothing, and says so.
     */
    @Test
    void theWordsOfferedGoWithTheStarsAndADeclinedReviewIsNotSent() {
        open();
        List<String> stars = new ArrayList<>(List.of("5", "3", "1", "1", "2"));
        List<String> offered = new ArrayList<>();
        boolean[] declineWords = {false};
        demo.setAsker(new Demo.Asker() {
            @Override
            public void choose(String question, List<String> choices, String suggestion, Consumer<String> answer,
                    Runnable declined) {
                if (stars.isEmpty())
                    declined.run();
                else
                    answer.accept(stars.remove(0));
            }

            @Override
            public void write(String question, String suggestion, Consumer<String> answer, Runnable declined) {
                offered.add(suggestion);
                if (declineWords[0])
                    declined.run();
                else
                    answer.accept(suggestion + " Visit " + offered.size() + ".");
            }
        });
        press("Cafes");
        Phone.await("the cafes", () -> hasTold("the nearest is"));
        String cafe = features.search.chosen().orElseThrow().name();
        for (int review = 1; review <= 4; review++) {
            int before = told.size();
            press("Write a review");
            Phone.await(
                    "review " + review, () -> told.stream().skip(before).anyMatch(line -> line.contains(" is now ")));
        }
        assertEquals(4, offered.size());
        assertEquals(3, offered.subList(0, 3).stream().distinct().count(), "words for 5, 3 and 1 stars: " + offered);
        assertTrue(offered.stream().noneMatch(String::isBlank), offered.toString());
        assertEquals(offered.get(2) + " Visit 3.", offered.get(3), "the earlier words with the same stars");

        int sent = demo.service.requests(ReviewEndpoint.ADD).size();
        declineWords[0] = true;
        for (String declinedAt : List.of("the words", "the stars")) {
            int before = told.size();
            press("Write a review");
            Phone.await("the word on " + declinedAt, () -> told.size() > before + 1);
            Phone.settle();
            assertEquals("your review of " + cafe + " was not sent", lastTold(), declinedAt);
        }
        assertEquals(sent, demo.service.requests(ReviewEndpoint.ADD).size(), "reviews sent after declining");
    }
}
