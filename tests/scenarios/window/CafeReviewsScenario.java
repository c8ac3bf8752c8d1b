package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import phone.Phone;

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
            public void choose(String question, List<String> choices, String suggestion, Consumer<String> answer) {
                offered.add(choices + " " + suggestion);
                answer.accept("1");
            }

            @Override
            public void write(String question, String suggestion, Consumer<String> answer) {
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
}
