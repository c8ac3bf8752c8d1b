package service.search;

import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.w3c.dom.Element;
import service.BadRequest;
import service.Parameters;
import service.Xml;

/** A review as the service keeps it. */
final class StoredReview {
    private static final int SNIPPET_LENGTH = 20;

    final String id;
    final String oid;
    final String login;

    /** By login: true for, false against. */
    final Map<String, Boolean> votes = new HashMap<>();

    Integer rating;
    String description;
    boolean moderated;

    private final List<Xml> tags = new ArrayList<>();
    private String authorName;
    private String visitDate;

    StoredReview(String id, String oid, String login) {
        this.id = id;
        this.oid = oid;
        this.login = login;
        this.authorName = login;
    }

    String voteId() {
        return "vote:" + id;
    }

    /** Takes over the content of an uploaded entry. */
    void update(Element entry) {
        tags.clear();
        BadRequest.unless(Xml.children(entry, "tags").size() == 1, "an entry has one list of tags");
        for (Element tag : Xml.children(Xml.children(entry, "tags").get(0), "tag")) {
            BadRequest.unless("ATTITUDE".equals(textOf(tag, "type")), "unknown type of tag");
            long value = Parameters.toInteger("a tag's value", textOf(tag, "value"));
            tags.add(Xml.of("tag")
                             .add("name", textOf(tag, "name"))
                             .add("caption", textOf(tag, "caption"))
                             .add("type", "ATTITUDE")
                             .add("value", value));
        }
        Xml.children(entry, "author").forEach(author -> authorName = textOf(author, "name"));
        description = textOf(entry, "description");
        visitDate = textOf(entry, "visit-date");
        moderated = false;
    }

    /** The entry as one user, or nobody, sees it. */
    Xml entryFor(String reader) {
        Xml entry = Xml.of("entry").add("review_id", id).add("vote_id", voteId()).add("oid", oid);
        entry.child("author").add("name", authorName).add("login", login).add("sign-privacy", "NAME");
        if (rating != null)
            entry.add("rating", rating);
        if (description != null) {
            entry.add("description", description);
            entry.add("snippet", description.substring(0, Math.min(SNIPPET_LENGTH, description.length())));
        }
        if (visitDate != null)
            entry.add("visit-date", visitDate);
        entry.child("tags").add(tags);
        entry.child("link").attr("title", "Read in full").text("https://reviews.example/" + id);
        entry.child("moderation").add("status", moderated ? "ACCEPTED" : "NEW");

        Xml tally = entry.child("votes");
        tally.add("positive", Collections.frequency(votes.values(), true));
        tally.add("negative", Collections.frequency(votes.values(), false));
        if (votes.containsKey(reader))
            tally.add("user-vote", votes.get(reader) ? "positive" : "negative");
        return entry.add("published", "2013-07-19").add("published_formatted", "19 July 2013");
    }

    /** Null without such a child. */
    private static String textOf(Element parent, String name) {
        return Xml.children(parent, name).stream().map(Element::getTextContent).findFirst().orElse(null);
    }
}
