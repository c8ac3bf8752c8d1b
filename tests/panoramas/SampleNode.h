#pragma once

#include "tests/panoramas/ScriptedViewer.h"
#include "tests/support/Checkout.h"
#include "tests/support/TemporaryFolder.h"

namespace Testing {

/// A node with arrows to the east and west and two plates to the east, after one change to its description.
inline vboost::shared_ptr<StreetView::NodeData> sampleNode(std::string_view text = {},
                                                           std::string_view replacement = {})
{
    std::string reply = readFile(sourceFolder() / "fuzz/seeds/panorama-replies/node.xml");
    return readNode(reply.replace(reply.find(text), text.size(), replacement));
}

} // namespace Testing
