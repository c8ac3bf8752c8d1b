#include "dictova/server/RecognizeRequest.h"

#include "common/src/io/XmlUtils.h"
#include "common/src/network/NetworkTaskWriter.h"
#include "common/src/util/Base64Coder.h"
#include "common/src/util/UrlCoder.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <utility>

namespace Dictova {
namespace {

namespace Xml = Util::XmlUtils;
using Network::HttpRequest;

constexpr const char* WHOLE_PATH = "/asrgw";
constexpr const char* STREAMED_PATH = "/asrgw_chunked";
constexpr const char* RESULTS_HEADER = "x-asrgw-recognition-results";
constexpr const char* TYPE_FIELD = "Content-Type";
constexpr const char* AUDIO_FIELD = "audio";

std::string contentTypeOf(const Sound::SoundDataInfo& info)
{
    if (info.encoding == Sound::SoundDataInfo::OGG_SPEEX)
        return "audio/x-speex";
    return Text::format("audio/x-pcm;bit=16;rate=%i", info.sampleRate);
}

std::string toText(const LatLon& position)
{
    return Text::format("%f,%f", position.lat, position.lon);
}

} // namespace

RecognizeRequest::RecognizeRequest(const DictovaSettings& sdkSettings, RecognizerSettings recognizerSettings)
    : url_(sdkSettings.url)
    , uuid_(sdkSettings.uuid)
    , settings_(std::move(recognizerSettings))
{}

RecognitionResultsPtr RecognizeRequest::parseResults(std::string_view base64)
{
    TiXmlDocument document;
    if (!Xml::load(IO::asText(Util::Base64Coder::decode(base64)), document))
        return nullptr;

    auto parsed = vboost::make_shared<RecognitionResults>();
    const TiXmlElement* root = Xml::child(&document, "recognitionResults");
    if (Xml::getIntAttr(root, "success", 0) == 0)
        return parsed;
    // From the first variant on, every element is a hypothesis, whatever its name.
    for (const TiXmlElement* variant = Xml::child(root, "variant"); variant; variant = Xml::nextSibling(variant)) {
        if (std::string text = Xml::getText(variant); !text.empty())
            parsed->push_back({std::move(text), Xml::getFloatAttr(variant, "confidence", 0)});
    }
    return parsed;
}

vboost::shared_ptr<HttpRequest> RecognizeRequest::issueRequest() const
{
    return streamedFormat ? issueStreamed() : issueWhole();
}

void RecognizeRequest::onResponseRecieved(vboost::shared_ptr<Network::HttpResponse> response)
{
    if (const char* header = response->getHeader(RESULTS_HEADER)) {
        if (auto parsed = parseResults(header))
            results = std::move(parsed);
    }
}

void RecognizeRequest::onFinished(int status)
{
    kdLogFormatMessage("RecognizeRequest::onFinished: res code %d", status);
    if (const auto callback = std::exchange(resultsCallback, {}))
        callback(RecognitionResultsPtr(results));
}

void RecognizeRequest::writeBodyStart()
{
    const std::string type = contentTypeOf(streamedFormat.value());
    Fields fields = parameters();
    fields.emplace_back(TYPE_FIELD, type);

    std::string head;
    for (const auto& [name, value] : fields)
        head += framing_.encodeField(name, value);
    write(IO::asBytes(head + framing_.startField(AUDIO_FIELD, false, false, type)));
}

void RecognizeRequest::write(IO::ByteSpan bytes)
{
    if (!bytes.empty())
        getWriter()->write(bytes.data(), static_cast<int>(bytes.size()));
}

void RecognizeRequest::close()
{
    write(IO::asBytes(framing_.endField() + framing_.endEncodedContent()));
    getWriter()->close();
}

RecognizeRequest::Fields RecognizeRequest::parameters() const
{
    return {{"uuid", uuid_},
            {"lang", settings_.language},
            {"topic", settings_.model},
            {"myll", toText(settings_.myLL)},
            {"centerll", toText(settings_.centerLL)}};
}

std::string RecognizeRequest::urlOf(const char* path) const
{
    const std::string gateway = url_.ends_with(WHOLE_PATH) ? url_.substr(0, url_.rfind(WHOLE_PATH)) : url_;
    return gateway + path + "?uuid=" + Util::UrlCoder::urlEncodeString(uuid_);
}

std::string RecognizeRequest::transcripts() const
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    xml += "<Transcripts source=\"" + Xml::escape(transcriptsSource) + '"';
    if (!defaultLanguage.empty())
        xml += " default_language=\"" + Xml::escape(defaultLanguage) + '"';
    xml += ">\n";
    for (const auto& [text, confidence] : *results) {
        xml += confidence >= 0 ? Text::format("  <Transcript confidence=\"%g\">", confidence) : "  <Transcript>";
        xml += Xml::escape(text) + "</Transcript>\n";
    }
    return xml + "</Transcripts>\n";
}

vboost::shared_ptr<HttpRequest> RecognizeRequest::issueWhole() const
{
    const std::string url = urlOf(WHOLE_PATH);
    kdLogFormatMessage("Non-chunked request: %s", url.c_str());

    HttpRequest::MultipartBuilder form;
    for (const auto& [name, value] : parameters())
        form.addField(name, value);
    if (results)
        form.addField("transcripts", transcripts());
    if (audio && !audio->data.empty()) {
        const std::string type = contentTypeOf(audio->info);
        form.addField(TYPE_FIELD, type);
        form.addField(AUDIO_FIELD, IO::asText(audio->data), false, false, type);
        kdLogFormatMessage("request data size %zu", audio->data.size());
    }
    return HttpRequest::post(url, form);
}

vboost::shared_ptr<HttpRequest> RecognizeRequest::issueStreamed() const
{
    const std::string url =
        urlOf(STREAMED_PATH) + "&action=verbose&Content-Type=" + contentTypeOf(streamedFormat.value());
    kdLogFormatMessage("Chunked request: %s", url.c_str());

    auto request = HttpRequest::create(url, "POST", HttpRequest::DEFAULT_TIMEOUT_MS, false);
    request->setStreamedBody(true);
    request->setBody(framing_.getBoundary(), {});
    return request;
}

} // namespace Dictova
