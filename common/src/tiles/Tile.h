#pragma once

#include "common/src/tiles/Data.h"
#include "common/src/tiles/TileHeader.h"
#include "common/src/tiles/TileID.h"
#include "common/src/view/Switch.h"

#include <string_view>

namespace Render {
class ResourceDesc;
}

/// A decoded tile. Its position is the top-left corner of its square.
class Tile : public Data {
public:
    /// Reads and checks the header.
    bool initFromStream(IO::InputStream* stream) override;

    /// Starts the fade-in.
    bool initFromMainThread() override;

    /// What must be uploaded before the tile is complete; null if nothing.
    [[nodiscard]] virtual Render::ResourceDesc* getResourceDesc() { return nullptr; }
    virtual void onGraphicsCached() {}
    virtual void onGraphicsCacheCancelled() {}

    void setTileID(const Orvik::TileID& id);
    [[nodiscard]] const Orvik::TileID& getTileID() const { return id_; }
    [[nodiscard]] const Orvik::TileHeader& getHeader() const { return header_; }

    void update(int ms) { fadeSwitch_.update(ms); }

    /// Sets the alpha to the layer's, weighted by how far the tile has faded in.
    void setLayerAlpha(uint8_t layerAlpha);

    /// Reads a four-byte magic and, if that is the expected one, a version; true if both are. The magic is compared as
    /// a C string of at most four characters, so a shorter one must be followed by a zero byte.
    static bool checkFormat(IO::InputStream* stream, std::string_view magic, int version);

private:
    static constexpr int FADE_IN_MS = 200;

    Orvik::TileID id_;
    Orvik::TileHeader header_;
    Switch fadeSwitch_{FADE_IN_MS};
};
