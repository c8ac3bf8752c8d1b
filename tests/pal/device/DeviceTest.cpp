#include "pal/device/Device.h"

#include "pal/device/Services.h"
#include "tests/support/HostTest.h"
#include "tests/support/ScriptedPhone.h"

#include <gmock/gmock.h>

namespace {

namespace Phone = Testing::ScriptedPhone;
using Testing::callHost;
using testing::ElementsAre;

using DeviceTest = Testing::HostTest;

TEST_F(DeviceTest, MissingAnswersAreEmptyAndTheLocaleIsAskedForUntilThereIsOne)
{
    EXPECT_FALSE(kdGetDeviceIdVRL());
    kdSetDeviceIdVRL("номер-7");
    EXPECT_EQ(kdGetDeviceIdVRL(), "номер-7");

    EXPECT_FALSE(kdGetAuthPairVRL());
    callHost("phone/Profile", "setAuthPair", "([Ljava/lang/String;)V",
             Jni::newArray(kdGetJNIEnvVRL(), std::vector<std::string>{"only"}));
    EXPECT_EQ(kdGetAuthPairVRL()->first, "only");
    EXPECT_EQ(kdGetAuthPairVRL()->second, "");

    const auto localeAfter = [](const auto& language, const char* region) {
        callHost("phone/Profile", "setLocale", "(Ljava/lang/String;Ljava/lang/String;)V", language, region);
        return kdLocaleGetLangVRL() + '-' + kdLocaleGetRegionVRL();
    };
    EXPECT_EQ(localeAfter(nullptr, "TR"), "-TR");
    EXPECT_EQ(localeAfter("uk", "UA"), "uk-TR");
}

TEST_F(DeviceTest, ServicesReportToTheirOwnerUntilStoppedAndLeaveNoReference)
{
    std::vector<std::string> heard;
    const auto listenAndChange = [&] {
        const Pal::ServiceSubscription proximity(
            KD_EVENT_PROXIMITY_VRL, kdStartListeningProximityEventsVRL, kdStopListeningProximityEventsVRL,
            [&](const KDEvent& event) { heard.emplace_back(event.data.near ? "near" : "far"); });
        const Pal::ServiceSubscription network(KD_EVENT_REACHABILITY_VRL, kdStartListeningNetworkReachabilityStatusVRL,
                                               kdStopListeningNetworkReachabilityStatusVRL, [&](const KDEvent&) {
                                                   heard.push_back(std::to_string(kdGetNetworkReachabilityStatusVRL()));
                                               });
        Phone::reportProximity(true);
        Phone::connect(Phone::Network::MOBILE);
        Phone::reportProximity(false);
        runPending();
    };
    listenAndChange();
    Phone::reportProximity(true);
    runPending();
    EXPECT_THAT(heard, ElementsAre("near", "2", "far"));

    const int references = globalReferenceCount();
    listenAndChange();
    EXPECT_EQ(globalReferenceCount(), references);
}

TEST_F(DeviceTest, CellAndSignalChangesArriveAtOnceWithOverlongTextsCut)
{
    std::vector<std::string> heard;
    const Pal::EventSubscription cells(KD_EVENT_TELEPHONY_CHANGED_VRL, nullptr, [&](const KDEvent& event) {
        const auto& cell = Pal::payloadOf<KDTelephonyNetworkInfoVRL>(event);
        heard.push_back(cell.operatorId + '/' + cell.countryCode);
    });
    const Pal::EventSubscription signals(KD_EVENT_SIGNAL_STRENGTH_CHANGED_VRL, nullptr, [&](const KDEvent& event) {
        heard.push_back(std::to_string(event.data.signal.strength));
    });

    kdStartListeningCurrentTelephonyNetworkVRL();
    kdStartListeningTelephonySignalStrengthVRL();
    Phone::setCell(1, 2, "0123456789abcdefghij", "0123456789");
    Phone::setSignalStrength(-71);
    kdStopListeningCurrentTelephonyNetworkVRL();
    kdStopListeningTelephonySignalStrengthVRL();
    Phone::setCell(3, 4, "", "");
    Phone::setSignalStrength(-90);

    EXPECT_THAT(heard, ElementsAre("0123456789abcdef/01234567", "-71"));
}

TEST_F(DeviceTest, AWifiScanHasAnAccessPointForEachLevelAndMissingTextsAreEmpty)
{
    std::vector<std::string> heard;
    const Pal::EventSubscription scans(KD_EVENT_WIFI_SCAN_VRL, nullptr, [&](const KDEvent& event) {
        std::string points;
        for (const auto& [bssid, name, level] : Pal::payloadOf<KDWifiScanResultVRL>(event).accessPoints)
            points += bssid + '/' + name + '/' + std::to_string(level) + ' ';
        heard.push_back(points);
    });
    KDServiceVRL* scan = kdStartWifiScanVRL(this);
    const auto java = Jni::newObject(Jni::findClass("vorlat/core/WifiScanRequest"), "(J)V", jlong{0});
    const auto signal = [&](const void* handle, const auto& bssids, const auto& names, const auto& levels) {
        Jni::call(java, "signal", "(J[Ljava/lang/String;[Ljava/lang/String;[I)V", Jni::toHandle(handle), bssids, names,
                  levels);
    };
    JNIEnv* env = kdGetJNIEnvVRL();
    const auto two = Jni::newArray(env, std::vector<std::string>{"a", "b"});
    const auto three = Jni::newArray(env, std::vector<std::string>{"x", "y", "z"});
    const auto levels = Jni::newArray(env, std::vector<jint>{1, 2, 3});

    signal(scan, two, three, levels);
    signal(scan, three, nullptr, Jni::newArray(env, std::vector<jint>{-4, -5}));
    signal(scan, nullptr, nullptr, nullptr);
    signal(nullptr, two, two, levels);
    kdCancelWifiScanVRL(scan);

    EXPECT_THAT(heard, ElementsAre("a/x/1 b/y/2 /z/3 ", "x//-4 y//-5 ", ""));
}

} // namespace
