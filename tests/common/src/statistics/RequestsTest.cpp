/*
 * Exercises the statistics requests at the point where they meet the network. The first fixture
 * feeds a speed collector by hand with the notifications of a connection and pops the records it
 * has built. The upload tests send real requests to the test service, wait until they have arrived
 * or finished, and then inspect the captured log and the received form.
 */
#include "common/src/network/NetworkManager.h"
#include "common/src/network/StartupData.h"
#include "common/src/statistics/feedback/FeedbackCollector.h"
#include "common/src/statistics/traffic/TrafficCollectRequest.h"
#include "common/src/statistics/wifipool/NetworkCollectorRequest.h"
#include "common/src/statistics/wifipool/NetworkSpeedCollectorImpl.h"
#include "pal/http/HttpConnection.h"
#include "pal/http/HttpResponse.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PythonForms.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

#include <thread>

namespace Statistics {
namespace {

class SpeedCollectorTest : public Testing::HostTest {
public:
    void send(int id, const std::string& path)
    {
        // The connection lives only for this call, though the record is popped later. Host and
        // query are there to show that the recorded path leaves them out.
        Network::HttpConnection connection(Network::HttpRequest::get("http://host/" + path + "?q"), {}, id);
        collector.onRequestSent(id, &connection);
    }

    void receive(int id, size_t size)
    {
        Network::DataChunk piece{std::vector<unsigned char>(size)};
        collector.onDataChunkReceived(id, &piece);
    }

    /// The path of each record, with the sizes of its pieces.
    std::vector<std::string> popAll()
    {
        // Pending work of this thread runs first, so that nothing the collector's calls may have
        // queued is missing from the records.
        runPending();
        std::vector<std::string> lines;
        for (const RequestInfo& record : collector.pop()) {
            lines.push_back(record.path);
            for (const ChunkInfo& piece : record.chunks)
                lines.back() += " " + std::to_string(piece.size);
        }
        return lines;
    }

    NetworkSpeedCollectorImpl collector;
};

TEST_F(SpeedCollectorTest, KeepsTheFirstTenRequestsAndTheirPiecesUntilTheyArePopped)
{
    // No request 1 has been sent yet, so this piece belongs to no record and must not turn up in
    // the later one.
    receive(1, 99);
    for (int id = 0; id < 12; ++id)
        send(id, std::to_string(id));
    receive(0, 5);
    // Sending under an id already in use starts its record afresh: the path "0" and the piece of 5
    // bytes are both gone from the result.
    send(0, "again");
    // Pieces may arrive on another thread. Request 11 came after the first ten and has no record,
    // so its piece is ignored, while cancelling request 1 leaves its record and pieces in place.
    std::thread([&] {
        const Jni::ThreadAttachment attached;
        receive(1, 6);
        receive(1, 7);
        receive(11, 8);
        collector.onRequestCanceled(1);
    }).join();
    EXPECT_THAT(popAll(), testing::ElementsAre("again", "1 6 7", "2", "3", "4", "5", "6", "7", "8", "9"));

    // Popping removed the record, so a late piece for the same id finds nothing to join.
    receive(1, 8);
    EXPECT_THAT(popAll(), testing::IsEmpty());
}

using UploadTest = Testing::OnlineTest;

TEST_F(UploadTest, NoTokenOrKeyReachesTheLog)
{
    const Testing::LogCapture log;
    const Jni::LocalRef pair = Jni::newArray(kdGetJNIEnvVRL(), std::vector<std::string>{"visitor", "secret"});
    Testing::callHost("phone/Profile", "setAuthPair", "([Ljava/lang/String;)V", pair);
    const auto report = vboost::make_shared<Feedback::FeedbackData>();
    report->reportUrl = service.url("nowhere/");
    report->oauthToken = "secret";

    bool done = false;
    const auto reports = vboost::make_shared<Feedback::FeedbackCollector>([&](bool, bool) { done = true; });
    UploadsInFlight uploads;
    uploads.submit(vboost::make_shared<Traffic::TrafficCollectRequest>(std::vector<Traffic::TrafficPoint>(1)));
    uploads.submit(vboost::make_shared<NetworkCollectorRequest>(service.url("nowhere/?api_key=secret"), "", ""));
    reports->collectUserReport(report);
    ASSERT_TRUE(runUntilRequests("trafficcollect/vmm_collect/2.x/", 1));
    // The log is complete only when the report's callback has come and the network is idle.
    // Checking sooner could miss a line that is still to be written.
    ASSERT_TRUE(runUntil([&] {
        using Network::NetworkManager;
        return done && NetworkManager::getInstance()->getNetworkActivityStatus() == NetworkManager::NETWORK_IDLE;
    }));

    // Shows that the uploads did write their results to the log, without which the absence of the
    // word below would prove nothing.
    EXPECT_TRUE(log.contains("result: 404"));
    EXPECT_FALSE(log.contains("secret")) << log.text();
}

TEST_F(UploadTest, AUuidThatHoldsTheBoundaryAddsNoFieldAndTheUploadStillGoes)
{
    const std::string path = "trafficcollect/vmm_collect/2.x/";
    const std::string boundary = Network::HttpRequest::MultipartBuilder::DEFAULT_BOUNDARY;
    // Written into a form part as it stands, this value would close that part and open another one
    // named oauth_token.
    const std::string uuid =
        "u\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"oauth_token\"\r\n\r\nforged";
    Startup::StartupData::getInstance()->setUuid(uuid);
    service.answer(path, "");
    const Testing::LogCapture log;

    UploadsInFlight uploads;
    uploads.submit(vboost::make_shared<Traffic::TrafficCollectRequest>(std::vector<Traffic::TrafficPoint>(1)));
    ASSERT_TRUE(runUntilRequests(path, 1));

    const Testing::SeenRequest sent = service.requests(path).at(0);
    // The uuid arrives unchanged as a parameter, yet it is not among the form fields listed below.
    EXPECT_EQ(sent.parameter("uuid"), uuid);
    EXPECT_EQ(sent.header("content-type"), "multipart/form-data; boundary=\"" + boundary + '"');
    EXPECT_THAT(Testing::formFieldsReadByPython(boundary, sent.body),
                testing::ElementsAre("sendtime", "packetid", "compressed", "data"));
    EXPECT_TRUE(log.contains("uuid holds the boundary")) << log.text();
}

} // namespace
} // namespace Statistics
