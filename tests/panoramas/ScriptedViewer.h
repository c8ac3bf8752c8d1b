/*
 * Lets a test drive the panorama scene and controller by hand, with scripted parts in place of the
 * network and the font drawing. ScriptedDataSource answers node requests inside the call but
 * collects tile requests until deliver() is called. BlockLetterPlatform measures and draws text as
 * plain blocks and counts error messages. ScriptedViewer wires them together: show() sets the next
 * node, moves to it and hands out tiles, and load() repeats the step of updating and delivering.
 */
#pragma once

#include "common/src/render/ResourceManager.h"
#include "panoramas/StreetViewController.h"

#include <list>

namespace Testing {

/// What a request of that class makes of a reply.
template <class Request, class Result, class Subject>
vboost::shared_ptr<Result> readReply(const Subject& subject, std::string_view reply)
{
    vboost::shared_ptr<Result> result;
    // The callback writes to a local variable, so the request has to answer before this function
    // returns. With a refused reply the result stays null.
    Request request(subject, false, [&](auto answer) { result = answer; });
    request.onBytesReceived(IO::toBytes(reply));
    request.onFinished(Network::HTTP_OK);
    return result;
}

inline vboost::shared_ptr<StreetView::NodeData> readNode(std::string_view reply)
{
    return readReply<StreetView::NodeDataByIdRequest, StreetView::NodeData>("node", reply);
}

/// Answers for nodes at once, and for tiles when it is told to.
class ScriptedDataSource final : public StreetView::StreetViewDataSource {
public:
    using NodePtr = vboost::shared_ptr<StreetView::NodeData>;

    struct TileRequest {
        NodePtr node;
        StreetView::TilePlace place;
        // Serves only as an identity to compare when cancelling; it is never dereferenced.
        const void* owner;
        TileCallback callback;
    };

    void requestNearestNodeIdByPosition(const LatLon&, NodeIdCallback callback, bool) override
    {
        callback({.id = "node"});
    }
    // The id is ignored: whatever nextNode holds is the answer, and that is null until a test sets
    // it.
    void requestNodeDataById(const std::string&, NodeCallback callback, bool) override { callback(nextNode); }

    void requestNodeImageforData(NodePtr node, const StreetView::TilePlace& tile, const void* owner,
                                 TileCallback callback, bool) override
    {
        tiles.push_back({std::move(node), tile, owner, std::move(callback)});
    }

    // Matches the node object itself, not its id, so two nodes read from the same reply are
    // cancelled separately.
    void cancelAllNodeImageForDataRequests(const NodePtr& node) override
    {
        tiles.remove_if([&](const TileRequest& tile) { return tile.node == node; });
    }

    void cancelAllNodeImageForDataRequests(const void* owner) override
    {
        tiles.remove_if([&](const TileRequest& tile) { return tile.owner == owner; });
    }

    // These do nothing, so tiles of an abandoned level stay in the list and are still delivered.
    void cancelAllNodeImageForZoomRequests(int) override {}
    void cancelAllRequests() override {}
    void clearAllCaches() override {}

    /// Answers the requests that are waiting now.
    void deliver(const Image::SharedPtr& image)
    {
        // The list is emptied before the first callback runs. A callback may ask for more tiles,
        // and those wait for the next deliver() instead of lengthening this loop.
        for (const TileRequest& tile : std::exchange(tiles, {}))
            tile.callback(*tile.node, {.place = tile.place, .image = image});
    }

    NodePtr nextNode;
    std::list<TileRequest> tiles;
};

/// Every letter is a white block.
class BlockLetterPlatform final : public StreetView::ViewerPlatform {
public:
    using Font = StreetView::FontManager::Font;

    static constexpr unsigned LETTER_PIXELS = 10;

    static Image::SharedPtr block(unsigned side)
    {
        // Four bytes per pixel, all 255, which is opaque white. Starting the product with size_t
        // keeps it from being computed in unsigned.
        return Image::createImage(IO::Bytes(size_t{4} * side * side, 255), side, side, 32);
    }

    std::vector<StreetView::FontManager::MesuareInfo> measureText(const Font&, const std::string& text) override
    {
        std::vector<StreetView::FontManager::MesuareInfo> measures;
        for (const char byte : text) {
            // In UTF-8, bytes of the form 10xxxxxx continue a letter. The two bytes C3 A9
            // therefore give one measure, and the third letter of a text has its pen at 20.
            const bool continuesLetter = (byte & 0xC0) == 0x80;
            if (!continuesLetter && measures.size() < measureLimit)
                measures.push_back({.pen = {static_cast<float>(LETTER_PIXELS * measures.size()), 0}});
        }
        return measures;
    }

    Image::SharedPtr createImageFromLetter(const Font&, const std::string& letter) override
    {
        drawn.push_back(letter);
        return block(LETTER_PIXELS);
    }

    bool isAndroid16() override { return false; }
    void showErrorMessageAndClose() override { ++errors; }
    void showPanoramsNotAvailableMessageAndClose() override {}

    // Lower it to make measureText() return fewer measures than the text has letters.
    size_t measureLimit = SIZE_MAX;
    std::vector<std::string> drawn;
    int errors = 0;
};

/// The viewer's scene and controller, without the network or Java's fonts. Needs the running platform.
struct ScriptedViewer {
    ScriptedViewer(int width, int height) { scene.camera.setSize(width, height); }

    /// Moves to a node, facing east, and gives it all the tiles that it asks for.
    void show(vboost::shared_ptr<StreetView::NodeData> node)
    {
        // Must be set before setNodeById(), because the source answers from it during that call.
        source.nextNode = std::move(node);
        controller.setNodeById("node");
        source.deliver(tile);
        load();
    }

    void load()
    {
        // The update can ask for further tiles, which is why delivery follows it. Requests made
        // during the delivery wait for the next load().
        scene.update(0);
        source.deliver(tile);
    }

    // Members are built in this order and destroyed in reverse: fonts refers to the platform, the
    // scene to resources and fonts, and the controller to the source, the scene and the platform.
    // Moving one above what it refers to would hand out a reference to an object not yet built.
    Image::SharedPtr tile = BlockLetterPlatform::block(4);
    BlockLetterPlatform platform;
    ScriptedDataSource source;
    Render::ResourceManager resources;
    StreetView::FontManager fonts{platform};
    StreetView::StreetViewScene scene{resources, fonts};
    StreetView::StreetViewController controller{source, scene, platform};
};

} // namespace Testing
