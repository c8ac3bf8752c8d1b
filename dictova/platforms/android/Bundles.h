#pragma once

#include "dictova/Settings.h"
#include "pal/jni/Refs.h"

/// The settings records as `android.os.Bundle`s.
namespace Dictova {

[[nodiscard]] Jni::LocalRef<> recognizerSettingsToBundle(const RecognizerSettings& settings);
[[nodiscard]] Jni::LocalRef<> dictovaSettingsToBundle(const DictovaSettings& settings);

/// A bundle need only carry what it changes in `base`, and may be null. Unknown keys and null values are skipped.
[[nodiscard]] RecognizerSettings bundleToRecognizerSettings(RecognizerSettings base, jobject bundle);
[[nodiscard]] DictovaSettings bundleToDictovaSettings(DictovaSettings base, jobject bundle);

} // namespace Dictova
