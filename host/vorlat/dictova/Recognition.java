package vorlat.dictova;

import java.util.List;

/** @param hypotheses best first */
public record Recognition(Outcome outcome, List<Hypothesis> hypotheses) {
    /** In the engine's order. */
    public enum Outcome { REJECTED, ACCEPTED, AMBIGUOUS }

    /** @param confidence from 0 to 1, or -1 when the recognizer gave none */
    public record Hypothesis(String text, float confidence) {}
}
