package service.town;

import java.util.List;

/**
 * A building: odd numbers on the left of its street, even ones on the right. Its id is its index in {@link
 * Town#houses}. Of its four corners the first two face the street.
 */
public record House(int id, Street street, int number, List<Point> corners, int storeys) {
    /** Such as "12 High Street". */
    public String address() {
        return number + " " + street.name();
    }

    public Point centre() {
        return corners.get(0).lerp(corners.get(2), 0.5);
    }

    public Point door() {
        return corners.get(0).lerp(corners.get(1), 0.5);
    }
}
