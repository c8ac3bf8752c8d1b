package service.town;

/** A business, alone in its house. Its name is unique, and its id is its index in {@link Town#shops}. */
public record Shop(int id, String name, Category category, House house) {
    public enum Category {
        CAFE("Cafe"),
        BAKERY("Bakery"),
        PHARMACY("Pharmacy"),
        RESTAURANT("Restaurant"),
        BOOKSHOP("Bookshop"),
        GROCERY("Grocery"),
        HOTEL("Hotel"),
        BANK("Bank");

        private final String title;

        Category(String title) {
            this.title = title;
        }

        public String title() {
            return title;
        }
    }

    public Point position() {
        return house.centre();
    }
}
