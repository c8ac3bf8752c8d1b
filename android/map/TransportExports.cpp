/*
 * Tells Java which transport stops the map holds, in two steps: first the hashes of their ids,
 * then full records for the hashes that Java sends back. Nothing is remembered between the calls,
 * so a stop that has left the map meanwhile is missing from the second answer.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/map/MapAccess.h"
#include "common/src/io/Collections.h"
#include "common/src/map/TileLayerController.h"

#include <algorithm>

namespace {

/// The number by which Java knows a stop.
jint hashOf(const Transport::Station& station)
{
    // Unsigned, so that overflow wraps and a given id yields the same number each time. An empty
    // id gives 0; the single byte 65 gives 2654435834, which Java sees as -1640531462.
    std::uint32_t hash = 0;
    for (const unsigned char byte : IO::asBytes(station.id))
        hash ^= byte + 2654435769U + (hash << 6) + (hash >> 2);
    return static_cast<jint>(hash);
}

std::vector<jint> sortedHashesOf(const Transport::Stations& stations)
{
    std::vector<jint> hashes;
    for (const auto& station : stations)
        hashes.push_back(hashOf(*station));
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

Transport::Stations withHashes(Transport::Stations stations, std::vector<jint> hashes)
{
    // The binary search below relies on this order, as Java may send the hashes in another.
    std::sort(hashes.begin(), hashes.end());
    // Two stops whose ids share a hash are both kept, and an unknown hash matches nothing.
    std::erase_if(stations, [&](const auto& station) {
        return !std::binary_search(hashes.begin(), hashes.end(), hashOf(*station));
    });
    return stations;
}

// Java reads the fields in this order, so both sides have to change together.
void writeStation(IO::OutputStream& out, const Transport::Station& station)
{
    out.writeString(station.type);
    out.writeString(station.id);
    out.writeInt(hashOf(station));
    out.writeString(station.name);
    out.writeString(station.extra);
    out.writeInt(station.x);
    out.writeInt(station.y);
    IO::writeCollection(out, station.transports, [&](const auto& lines) {
        out.writeString(lines.first);
        IO::writeStrings(out, lines.second);
    });
}

} // namespace

extern "C" JNIEXPORT jintArray JNICALL
Java_vorlat_vorlatmaps_transport_TransportOverlay_getVisibleTransportStationsNative(JNIEnv* env, jobject)
{
    // Without a map the vector is empty, so Java gets an empty array; the export below returns
    // null in that case.
    const auto hashes =
        withMap([](Maps::MapController& map) { return sortedHashesOf(map.getTileLayerController().getStations()); });
    return Jni::newArray(env, hashes).release();
}

extern "C" JNIEXPORT jobject JNICALL
Java_vorlat_vorlatmaps_transport_TransportOverlay_getTransportStationsByIdentifierNative(JNIEnv* env, jobject,
                                                                                         jintArray hashes)
{
    return withMap([&](Maps::MapController& map) {
        const auto stations = withHashes(map.getTileLayerController().getStations(), Jni::toVector(env, hashes));
        const auto write = [&](IO::OutputStream& out) {
            IO::writeCollection(out, stations, [&](const auto& station) { writeStation(out, *station); });
        };
        return recordForJava(write).release();
    });
}
