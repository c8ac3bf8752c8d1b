/*
 * Checks the decisions of the speech code that need neither sound nor network. Settings XML goes
 * in and fields come out; a policy and its override give a mechanism; confidences give a rank; an
 * encoded answer gives a list of results. The tests share no state, and mostly feed in tables or
 * short texts whose odd entries mark the borders of what is accepted.
 */
#include "dictova/Dictova.h"

#include "common/src/util/Base64Coder.h"
#include "dictova/server/RecognizeRequest.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Dictova {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointee;

TEST(SpeechSettings, ElementsThatCannotBeUsedAreLoggedAndChangeNothing)
{
    const Testing::LogCapture log;
    DictovaSettings settings;
    // A number may have a blank before it and text after it, so " 8000 Hz" gives 8000, while the
    // flag refuses "true". Of the two asr elements the later one wins.
    settings.updateFromXml("<startup><features><voice><Sample_Rate> 8000 Hz</Sample_Rate><streaming>true</streaming>"
                           "<url/><colour>red</colour><asr>one</asr><asr>two</asr></voice></features></startup>",
                           DictovaSettings::XML_PATH_DFLT);
    // These two calls, one without the voice element and one that does not parse, must leave the
    // values of the first call standing.
    settings.updateFromXml("<startup><features/></startup>", DictovaSettings::XML_PATH_DFLT);
    settings.updateFromXml("<startup><", DictovaSettings::XML_PATH_DFLT);
    EXPECT_EQ(settings.sampleRate, 8000);
    EXPECT_FALSE(settings.streaming);
    EXPECT_EQ(settings.asrPolicyOverride, "two");

    RecognizerSettings own;
    own.updateFromXml(
        "<v><myll>1.5,2</myll><myll>3,4,5</myll><myll>6;7</myll><myll>8,</myll><on_wifi>1</on_wifi><_>1</_></v>", "v");
    // The three malformed pairs that follow 1.5,2 do not disturb it.
    EXPECT_EQ(own.myLL, (LatLon{1.5, 2}));
    EXPECT_FALSE(own.onWifi);

    for (const char* line : {"setStreaming: badly formatted string true", "url: no body",
                             "updateFromXml: unknown setting colour", "path /startup/features/voice does not exist",
                             "Dictova::updateFromXml parse error", "setMyLL: badly formatted string 8,"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST(RecognitionMechanism, FollowsTheOverrideAndThePolicy)
{
    // For each policy, the choice without and with a platform recognizer: Vorlat, Platform or Dummy.
    const std::pair<const char*, const char*> rows[] = {
        {"default", "VV DP VP DD DD "},
        {"vorlat_only_if_enabled", "VV VV VV DD VV "},
        {"vorlat_only_everywhere", "VV VV VV VV VV "},
        {"platform_only_if_enabled", "DP DP DP DD DP "},
        {"platform_only_everywhere", "DP DP DP DP DP "},
        {"platform_first_if_enabled", "VP VP VP DD VP "},
        {"platform_first_everywhere", "VP VP VP VP VP "},
        {"disabled", "DD DD DD DD DD "},
        {"Default", "DD DD DD DD DD "},
    };
    for (const auto& [policyOverride, expected] : rows) {
        std::string choices;
        for (const char* policy : {"vorlat_only", "platform_only", "platform_first", "disabled", "other"}) {
            // The value of the mechanism is an index into "VPD", so the order of the enumerators
            // matters here. "DP" means Dummy without a platform recognizer and Platform with one.
            for (const bool supported : {false, true})
                choices += "VPD"[static_cast<int>(chooseMechanism(policyOverride, policy, supported))];
            choices += ' ';
        }
        EXPECT_EQ(choices, expected) << policyOverride;
    }
}

TEST(Recognition, IsRankedByTheFirstTwoConfidencesInSinglePrecision)
{
    // As floats, 0.9 - 0.7 and 0.95 - 0.75 both come to about 0.19999999, just below 0.2F, and
    // rank as 2; the wider gap from 0.9 to 0.6 ranks as 1.
    const std::pair<std::vector<float>, int> cases[] = {
        {{}, 0},   {{0.3F}, 0},   {{0.3F, 0.99F}, 0}, {{NAN}, 0},          {{0.9F}, 1}, {{0.9F, 0.6F}, 1},
        {{-1}, 1}, {{-1, -1}, 2}, {{0.9F, 0.7F}, 2},  {{0.95F, 0.75F}, 2}, {{0.4F}, 2},
    };
    for (const auto& [confidences, outcome] : cases) {
        RecognitionResults results;
        for (const float confidence : confidences)
            results.push_back({"", confidence});
        EXPECT_EQ(Recognition::rank(results, {}), outcome) << testing::PrintToString(confidences);
    }
}

TEST(RecognizeRequest, ReadsEveryElementWithTextFromTheFirstVariantOn)
{
    const auto parse = [](std::string_view xml) {
        return RecognizeRequest::parseResults(Util::Base64Coder::encode(xml));
    };
    // The text before the first variant is skipped and the empty variant adds nothing. An element
    // of another name after it does count, with confidence 0 for want of the attribute.
    EXPECT_THAT(parse("<recognitionResults success='1'><early>a</early><variant/><variant confidence='0.25'>b</variant>"
                      "<late>c</late></recognitionResults>"),
                Pointee(ElementsAre(RecognitionResult{"b", 0.25}, RecognitionResult{"c", 0})));
    EXPECT_THAT(parse("<recognitionResults><variant>a</variant></recognitionResults>"), Pointee(IsEmpty()));
    EXPECT_THAT(parse("<other/>"), Pointee(IsEmpty()));
    // A text that does not parse gives a null pointer, which callers can tell from the empty list
    // of an answer without results.
    EXPECT_FALSE(parse("<recognitionResults success='1'><variant>a"));
}

} // namespace
} // namespace Dictova
