#pragma once

#include "common/src/math/LatLon.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

class TiXmlNode;

namespace Dictova {

/// The names under which one field of a settings record is read from XML and crosses JNI.
template <class Record>
struct SettingField {
    std::string_view xmlKey; ///< Normalised; empty when XML cannot set the field.
    std::string_view bundleKey;
    std::variant<std::string Record::*, bool Record::*, uint32_t Record::*, int32_t Record::*, float Record::*,
                 LatLon Record::*>
        member;
    Record& (Record::*setter)(std::string_view) = nullptr; ///< Takes the text of the XML element.
};

/// Lower case, without underscores and spaces.
std::string normalizeKey(std::string_view key);

/// What holds for all recognitions. Texts are stored unchecked; whoever reads one decides what an unknown value means.
struct DictovaSettings {
    static constexpr std::string_view ASRO_DEFAULT = "default";
    static constexpr std::string_view ASRO_VORLAT_ONLY_IF_ENABLED = "vorlat_only_if_enabled";
    static constexpr std::string_view ASRO_VORLAT_ONLY_EVERYWHERE = "vorlat_only_everywhere";
    static constexpr std::string_view ASRO_PLATFORM_ONLY_IF_ENABLED = "platform_only_if_enabled";
    static constexpr std::string_view ASRO_PLATFORM_ONLY_EVERYWHERE = "platform_only_everywhere";
    static constexpr std::string_view ASRO_PLATFORM_FIRST_IF_ENABLED = "platform_first_if_enabled";
    static constexpr std::string_view ASRO_PLATFORM_FIRST_EVERYWHERE = "platform_first_everywhere";
    static constexpr std::string_view ASRO_DISABLED = "disabled";

    static constexpr std::string_view LOG_WITH_SOUND_ALWAYS = "with_sound_always";
    static constexpr std::string_view LOG_WITH_SOUND_IF_WIFI = "with_sound_if_wifi";
    static constexpr std::string_view LOG_WITHOUT_SOUND_ALWAYS = "without_sound_always";
    static constexpr std::string_view LOG_DISABLED = "disabled";

    static constexpr std::string_view SOUND_FORMAT_PCM = "pcm";
    static constexpr std::string_view SOUND_FORMAT_PCM_IF_WIFI = "pcm_if_wifi";
    static constexpr std::string_view SOUND_FORMAT_SPEEX = "speex";

    static constexpr std::string_view SESSION_MODE_GENERAL = "general";
    static constexpr std::string_view SESSION_MODE_VOICE_RECOGNITION = "voice_recognition";

    /// In the start-up reply.
    static constexpr std::string_view XML_PATH_DFLT = "/startup/features/voice";

    static std::span<const SettingField<DictovaSettings>> fields();

    DictovaSettings& setUrl(std::string_view text);
    DictovaSettings& setUuid(std::string_view text);
    DictovaSettings& setASRPolicyOverride(std::string_view text);
    DictovaSettings& setLoggingPolicy(std::string_view text);
    DictovaSettings& setSoundFormat(std::string_view text);
    DictovaSettings& setVadSettings(std::string_view text);
    DictovaSettings& setSessionMode(std::string_view text);

    // A text that is no number is logged and changes nothing.
    DictovaSettings& setStreaming(std::string_view text);
    DictovaSettings& setUpperConfidence(std::string_view text);
    DictovaSettings& setWinnerLeadConfidence(std::string_view text);
    DictovaSettings& setLowerConfidence(std::string_view text);
    DictovaSettings& setSampleRate(std::string_view text);
    DictovaSettings& setSpeexQuality(std::string_view text);
    DictovaSettings& setVerboseLevel(std::string_view text);

    /// Applies each child of the element at a slash-separated path. What cannot be used is logged and changes nothing.
    DictovaSettings& updateFromXml(const TiXmlNode& root, std::string_view path);
    DictovaSettings& updateFromXml(std::string_view text, std::string_view path);

    void dumpToLog() const;

    [[nodiscard]] bool wantsSpeex(bool onWifi) const
    {
        return soundFormat == SOUND_FORMAT_SPEEX || (soundFormat == SOUND_FORMAT_PCM_IF_WIFI && !onWifi);
    }

    std::string url;
    std::string uuid;
    std::string asrPolicyOverride{ASRO_DEFAULT};
    std::string loggingPolicy{LOG_DISABLED}; ///< Whether the platform's recognitions are sent to the gateway too.
    std::string soundFormat{SOUND_FORMAT_PCM_IF_WIFI};
    std::string vadSettings; ///< See `VoiceActivityDetector::create`.
    std::string sessionMode{SESSION_MODE_VOICE_RECOGNITION};
    bool streaming = false; ///< Upload while the user is still speaking.
    float upperConfidence = 0.9F;
    float winnerLeadConfidence = 0.2F;
    float lowerConfidence = 0.4F;
    uint32_t sampleRate = 16000;
    int32_t speexQuality = 8;
    int32_t verboseLevel = 0;
};

/// What belongs to one recognition.
struct RecognizerSettings {
    static constexpr std::string_view MODEL_GENERAL = "general";
    static constexpr std::string_view MODEL_MAPS = "maps";

    static constexpr std::string_view ASRP_VORLAT_ONLY = "vorlat_only";
    static constexpr std::string_view ASRP_PLATFORM_ONLY = "platform_only";
    static constexpr std::string_view ASRP_PLATFORM_FIRST = "platform_first";
    static constexpr std::string_view ASRP_DISABLED = "disabled";

    /// In a map-markup document.
    static constexpr std::string_view XML_PATH_DFLT =
        "/vmaps/GeoObjectCollection/metaDataProperty/AnyMetaData/feature_settings/voice";

    /// The scale on which an application shows the reported power.
    static constexpr float SOUND_LEVEL_MIN = 0;
    static constexpr float SOUND_LEVEL_MAX = 30;
    static constexpr float SOUND_LEVEL_TOO_QUIET = 5;
    static constexpr float SOUND_LEVEL_TOO_LOUD = 25;

    static std::span<const SettingField<RecognizerSettings>> fields();

    RecognizerSettings& setLanguage(std::string_view text);
    RecognizerSettings& setModel(std::string_view text);
    RecognizerSettings& setASRPolicy(std::string_view text);

    // A text other than "latitude,longitude" is logged and changes nothing.
    RecognizerSettings& setMyLL(std::string_view text);
    RecognizerSettings& setCenterLL(std::string_view text);

    /// As for `DictovaSettings`.
    RecognizerSettings& updateFromXml(const TiXmlNode& root, std::string_view path);
    RecognizerSettings& updateFromXml(std::string_view text, std::string_view path);

    void dumpToLog() const;

    std::string language = "ru-RU";
    std::string model{MODEL_GENERAL};
    std::string asrPolicy{ASRP_VORLAT_ONLY};
    bool onWifi = false; ///< Only carried to and from Java.
    LatLon myLL{};
    LatLon centerLL{};
};

} // namespace Dictova
