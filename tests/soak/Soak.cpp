// Plays rounds of desktop.soak.Soak, and fails when what the engine holds between them keeps growing.
// usage: soak MINUTES SEED

#include "pal/core/Text.h"
#include "tests/soak/Growth.h"
#include "tests/support/Host.h"
#include "tests/support/graphics/Picture.h"
#include "tests/support/heap/LiveHeap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Gauge {
    const char* name;
    std::function<long()> read;
    long slack = 0;
    bool diesWithContext = false; ///< Then a leak never adds up, and shows only as a round with more than another.
    std::vector<long> readings;
};

/// Sockets are left out: they belong to Java's pool of connections.
long openFileCount()
{
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    return std::count_if(begin(descriptors), end(descriptors), [](const auto& descriptor) {
        std::error_code closed;
        return !descriptor.is_socket(closed);
    });
}

std::vector<Gauge> gaugesOf(Testing::Host& host, const Jni::GlobalRef<>& soak)
{
    return {
#ifdef MEASURES_HEAP
        {"heap kB", [] { return static_cast<long>(Testing::liveHeapBytes() / 1024); }, 128},
#endif
        {"references", [&] { return host.globalReferenceCount(); }},
        {"textures", Testing::liveTextureCount, 4, true},
        {"files", openFileCount},
        {"threads", [&] { return Jni::call<jint>(soak, "engineThreadCount", "()I"); }},
    };
}

/// Bounded caches make the readings vary by more than a leak adds in a few rounds, so a leak shows only as a trend.
bool hasGrown(const Gauge& gauge)
{
    if (gauge.diesWithContext) {
        const auto [least, most] = std::minmax_element(gauge.readings.begin(), gauge.readings.end());
        return *most > *least + gauge.slack;
    }
    const Soak::Growth growth = Soak::Growth::of(gauge.readings);
    if (!growth.exceeds(static_cast<double>(gauge.slack)))
        return false;
    std::printf(
        "%s: %.0f over the rounds, in an order that noise would give once in 10,000 runs at most (score %.1f)\n",
        gauge.name, growth.amount, growth.score);
    return true;
}

bool playRound(const Jni::GlobalRef<>& soak, std::vector<Gauge>& gauges)
{
    if (!Jni::tryCall(soak, Jni::methodOf(soak, "playRound", "()V")))
        return false;
    std::printf("round %zu:", gauges.front().readings.size() + 1);
    for (Gauge& gauge : gauges)
        std::printf("  %s %ld", gauge.name, gauge.readings.emplace_back(gauge.read()));
    std::printf("\n");
    std::fflush(stdout);
    return true;
}

bool judge(const std::vector<Gauge>& gauges)
{
    const std::size_t rounds = gauges.front().readings.size();
    if (rounds < Soak::Growth::ROUNDS_TO_JUDGE) {
        std::printf("passed: %zu rounds played, too few to judge growth, which needs %zu\n", rounds,
                    Soak::Growth::ROUNDS_TO_JUDGE);
        return true;
    }
    bool steady = true;
    for (const Gauge& gauge : gauges) {
        if (hasGrown(gauge)) {
            std::printf("FAILED: %s grew\n", gauge.name);
            steady = false;
        }
    }
    if (steady) {
        std::printf("passed: %zu rounds played, and none of these grew:", rounds);
        for (const Gauge& gauge : gauges)
            std::printf("%s %s", &gauge == &gauges.front() ? "" : ",", gauge.name);
        std::printf("\n");
    }
    return steady;
}

} // namespace

int main(int argc, char** argv)
{
    const auto minutes = argc == 3 ? Text::parseInt(argv[1]) : std::nullopt;
    const auto seed = argc == 3 ? Text::parseInt64(argv[2]) : std::nullopt;
    if (!minutes || !seed)
        return 2;
    std::printf("seed %s\n", argv[2]);

    Testing::Host host(Testing::Host::Start::MANUAL);
    const Jni::GlobalRef<> soak(Jni::newObject(Jni::findClass("desktop/soak/Soak"), "(Ljava/lang/String;J)V",
                                               host.folder().string(), jlong{*seed}));
    // The minutes are the rounds', and begin once the soak has warmed up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(*minutes);
    std::vector<Gauge> gauges = gaugesOf(host, soak);
    bool sound = playRound(soak, gauges);
    while (sound && std::chrono::steady_clock::now() < end)
        sound = playRound(soak, gauges);
    Jni::call(soak, "close", "()V");
    if (!sound) {
        std::printf("FAILED: round %zu stopped on the exception above\n", gauges.front().readings.size() + 1);
        return EXIT_FAILURE;
    }
    return judge(gauges) ? EXIT_SUCCESS : EXIT_FAILURE;
}
