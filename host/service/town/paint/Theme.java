package service.town.paint;

import java.awt.Color;
import service.town.RoadClass;

/** The colours of the drawn map and of the view from above. */
enum Theme {
    DRAWN(0xEEF0DF, 0xCFE5BA, 0xA9D3EE, 0xF6F2E9, 0xE9E0D0, 0xC6E4AE, 0xF3F0DC,
            new int[] {0xFFD37A, 0xFFF3B8, 0xFFFFFF}, new int[] {0xDBA346, 0xD6C285, 0xD2CBBE}),
    AERIAL(0x77824C, 0x2C4527, 0x24485A, 0x69754F, 0x7D7C66, 0x56793C, 0xB3A888,
            new int[] {0x5B5C60, 0x616266, 0x6C6C6E}, new int[] {0xA29F96, 0xA29F96, 0x99978C});

    final Color land;
    final Color wood;
    final Color water;
    final Color builtUp;
    /** A built-up area seen from too far to tell its houses. */
    final Color settlement;
    final Color park;
    final Color footpath;

    private final int[] roads;
    private final int[] kerbs;

    Theme(int land, int wood, int water, int builtUp, int settlement, int park, int footpath, int[] roads,
            int[] kerbs) {
        this.land = new Color(land);
        this.wood = new Color(wood);
        this.water = new Color(water);
        this.builtUp = new Color(builtUp);
        this.settlement = new Color(settlement);
        this.park = new Color(park);
        this.footpath = new Color(footpath);
        this.roads = roads;
        this.kerbs = kerbs;
    }

    Color road(RoadClass roadClass) {
        return new Color(roads[roadClass.ordinal()]);
    }

    Color kerb(RoadClass roadClass) {
        return new Color(kerbs[roadClass.ordinal()]);
    }
}
