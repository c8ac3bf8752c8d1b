#include "dictova/Settings.h"

#include "common/src/io/XmlUtils.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>

namespace Dictova {
namespace {

namespace Xml = Util::XmlUtils;

template <class Field, class Value>
bool assign(Field& field, const std::optional<Value>& value)
{
    if (value)
        field = static_cast<Field>(*value);
    return value.has_value();
}

bool parse(std::string_view text, std::string& field)
{
    field = text;
    return true;
}

/// A flag is a number too: the word "true" does not parse.
bool parse(std::string_view text, std::integral auto& field)
{
    return assign(field, Text::parseInt64(text));
}

bool parse(std::string_view text, float& field)
{
    return assign(field, Text::parseFloat(text));
}

bool parse(std::string_view text, LatLon& field)
{
    const auto parts = Text::split(text, ',');
    LatLon position{};
    if (parts.size() != 2 || !parse(parts[0], position.lat) || !parse(parts[1], position.lon))
        return false;
    field = position;
    return true;
}

template <class Record>
Record& set(Record& record, auto& field, std::string_view text, const char* setterName)
{
    if (!parse(text, field))
        kdLogFormatMessage("%s: badly formatted string %s", setterName, std::string(text).c_str());
    return record;
}

const TiXmlNode* follow(const TiXmlNode& root, std::string_view path)
{
    const TiXmlNode* node = &root;
    for (const std::string_view step : Text::split(path, '/')) {
        if (!step.empty())
            node = Xml::child(node, std::string(step).c_str());
    }
    return node;
}

template <class Record>
void applySetting(Record& record, const TiXmlElement& element)
{
    if (!element.FirstChild())
        return kdLogFormatMessage("%s: no body", element.Value());

    const std::string key = normalizeKey(element.Value());
    const auto fields = Record::fields();
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& each) { return each.xmlKey == key; });
    if (key.empty() || field == fields.end())
        return kdLogFormatMessage("updateFromXml: unknown setting %s", key.c_str());

    const char* value = element.FirstChild()->Value();
    kdLogFormatMessage("Got %s=%s", key.c_str(), value);
    std::invoke(field->setter, record, value);
}

template <class Record>
Record& update(Record& record, const TiXmlNode& root, std::string_view path)
{
    const TiXmlNode* parent = follow(root, path);
    if (!parent)
        kdLogFormatMessage("updateFromXml: path %s does not exist", std::string(path).c_str());
    for (const TiXmlElement* element : Xml::children(parent))
        applySetting(record, *element);
    return record;
}

/// Whatever the parser made of a broken document still counts.
template <class Record>
Record& update(Record& record, std::string_view text, std::string_view path, const char* logName)
{
    TiXmlDocument document;
    if (!Xml::load(text, document))
        kdLogFormatMessage("%s::updateFromXml parse error: %s", logName, document.ErrorDesc());
    return update(record, document, path);
}

} // namespace

std::string normalizeKey(std::string_view key)
{
    std::string normal = Text::toLower(key);
    std::erase_if(normal, [](char c) { return c == '_' || c == ' '; });
    return normal;
}

std::span<const SettingField<DictovaSettings>> DictovaSettings::fields()
{
    using S = DictovaSettings;
    static constexpr SettingField<S> FIELDS[] = {
        {"url", "url", &S::url, &S::setUrl},
        {"uuid", "uuid", &S::uuid, &S::setUuid},
        {"asr", "asr_policy_override", &S::asrPolicyOverride, &S::setASRPolicyOverride},
        {"logging", "logging_policy", &S::loggingPolicy, &S::setLoggingPolicy},
        {"soundformat", "sound_format", &S::soundFormat, &S::setSoundFormat},
        {"streaming", "streaming", &S::streaming, &S::setStreaming},
        {"samplerate", "sample_rate", &S::sampleRate, &S::setSampleRate},
        {"vad", "vad", &S::vadSettings, &S::setVadSettings},
        {"sessionmode", "session_mode", &S::sessionMode, &S::setSessionMode},
        {"upperconfidence", "upper_confidence", &S::upperConfidence, &S::setUpperConfidence},
        {"winnerleadconfidence", "winner_lead_confidence", &S::winnerLeadConfidence, &S::setWinnerLeadConfidence},
        {"lowerconfidence", "lower_confidence", &S::lowerConfidence, &S::setLowerConfidence},
        {"speexquality", "speex_quality", &S::speexQuality, &S::setSpeexQuality},
        {"verboselevel", "verbose_level", &S::verboseLevel, &S::setVerboseLevel},
    };
    return FIELDS;
}

DictovaSettings& DictovaSettings::setUrl(std::string_view text)
{
    return set(*this, url, text, __func__);
}

DictovaSettings& DictovaSettings::setUuid(std::string_view text)
{
    return set(*this, uuid, text, __func__);
}

DictovaSettings& DictovaSettings::setASRPolicyOverride(std::string_view text)
{
    return set(*this, asrPolicyOverride, text, __func__);
}

DictovaSettings& DictovaSettings::setLoggingPolicy(std::string_view text)
{
    return set(*this, loggingPolicy, text, __func__);
}

DictovaSettings& DictovaSettings::setSoundFormat(std::string_view text)
{
    return set(*this, soundFormat, text, __func__);
}

DictovaSettings& DictovaSettings::setVadSettings(std::string_view text)
{
    return set(*this, vadSettings, text, __func__);
}

DictovaSettings& DictovaSettings::setSessionMode(std::string_view text)
{
    return set(*this, sessionMode, text, __func__);
}

DictovaSettings& DictovaSettings::setStreaming(std::string_view text)
{
    return set(*this, streaming, text, __func__);
}

DictovaSettings& DictovaSettings::setUpperConfidence(std::string_view text)
{
    return set(*this, upperConfidence, text, __func__);
}

DictovaSettings& DictovaSettings::setWinnerLeadConfidence(std::string_view text)
{
    return set(*this, winnerLeadConfidence, text, __func__);
}

DictovaSettings& DictovaSettings::setLowerConfidence(std::string_view text)
{
    return set(*this, lowerConfidence, text, __func__);
}

DictovaSettings& DictovaSettings::setSampleRate(std::string_view text)
{
    return set(*this, sampleRate, text, __func__);
}

DictovaSettings& DictovaSettings::setSpeexQuality(std::string_view text)
{
    return set(*this, speexQuality, text, __func__);
}

DictovaSettings& DictovaSettings::setVerboseLevel(std::string_view text)
{
    return set(*this, verboseLevel, text, __func__);
}

DictovaSettings& DictovaSettings::updateFromXml(const TiXmlNode& root, std::string_view path)
{
    return update(*this, root, path);
}

DictovaSettings& DictovaSettings::updateFromXml(std::string_view text, std::string_view path)
{
    return update(*this, text, path, "Dictova");
}

void DictovaSettings::dumpToLog() const
{
    kdLogFormatMessage("url\t%s", url.c_str());
    kdLogFormatMessage("uuid\t%s", uuid.c_str());
    kdLogFormatMessage("asrPolicyOverride\t%s", asrPolicyOverride.c_str());
    kdLogFormatMessage("loggingPolicy\t%s", loggingPolicy.c_str());
    kdLogFormatMessage("soundFormat\t%s", soundFormat.c_str());
    kdLogFormatMessage("vadSettings\t%s", vadSettings.c_str());
    kdLogFormatMessage("sessionMode\t%s", sessionMode.c_str());
    kdLogFormatMessage("upperConfidence\t%f", upperConfidence);
    kdLogFormatMessage("winnerLeadConfidence\t%f", winnerLeadConfidence);
    kdLogFormatMessage("lowerConfidence\t%f", lowerConfidence);
    kdLogFormatMessage("sampleRate\t%u", sampleRate);
    kdLogFormatMessage("streaming\t%u", streaming ? 1U : 0U);
    kdLogFormatMessage("speexQuality\t%d", speexQuality);
    kdLogFormatMessage("verboseLevel\t%d", verboseLevel);
}

std::span<const SettingField<RecognizerSettings>> RecognizerSettings::fields()
{
    using S = RecognizerSettings;
    static constexpr SettingField<S> FIELDS[] = {
        {"language", "language", &S::language, &S::setLanguage},
        {"model", "model", &S::model, &S::setModel},
        {"asr", "asr_policy", &S::asrPolicy, &S::setASRPolicy},
        {"", "on_wifi", &S::onWifi},
        {"myll", "myll", &S::myLL, &S::setMyLL},
        {"centerll", "centerll", &S::centerLL, &S::setCenterLL},
    };
    return FIELDS;
}

RecognizerSettings& RecognizerSettings::setLanguage(std::string_view text)
{
    return set(*this, language, text, __func__);
}

RecognizerSettings& RecognizerSettings::setModel(std::string_view text)
{
    return set(*this, model, text, __func__);
}

RecognizerSettings& RecognizerSettings::setASRPolicy(std::string_view text)
{
    return set(*this, asrPolicy, text, __func__);
}

RecognizerSettings& RecognizerSettings::setMyLL(std::string_view text)
{
    return set(*this, myLL, text, __func__);
}

RecognizerSettings& RecognizerSettings::setCenterLL(std::string_view text)
{
    return set(*this, centerLL, text, __func__);
}

RecognizerSettings& RecognizerSettings::updateFromXml(const TiXmlNode& root, std::string_view path)
{
    return update(*this, root, path);
}

RecognizerSettings& RecognizerSettings::updateFromXml(std::string_view text, std::string_view path)
{
    return update(*this, text, path, "RecognizerSettings");
}

void RecognizerSettings::dumpToLog() const
{
    kdLogFormatMessage("language\t%s", language.c_str());
    kdLogFormatMessage("model\t%s", model.c_str());
    kdLogFormatMessage("asrPolicy\t%s", asrPolicy.c_str());
    kdLogFormatMessage("force onWifi\t%s", onWifi ? "true" : "false");
    kdLogFormatMessage("myLL %f,%f", myLL.lat, myLL.lon);
    kdLogFormatMessage("centerLL %f,%f", centerLL.lat, centerLL.lon);
}

} // namespace Dictova
