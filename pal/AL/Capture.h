#pragma once

// The microphone, in the shape of the OpenAL capture interface. The audio library's own functions of these names would
// open a sound card and pass Android by, so they are never called: always write the namespace.
namespace Pal::Audio {

enum class CaptureMode { MICROPHONE = 0, VOICE_RECOGNITION = 1 };

/// Chooses the recording source of the devices that are opened while it is current.
struct CaptureSession;

/// A thread of its own fills its buffer, and waits while that is full. One other thread at a time may use it.
class CaptureDevice;

/// The new session becomes the current one.
[[nodiscard]] CaptureSession* alCreateCaptureSessionVRL(CaptureMode mode);

/// No session is current afterwards.
void alDestroyCaptureSessionVRL(CaptureSession* session);
[[nodiscard]] CaptureSession* alGetCurrentCaptureSessionVRL();

/// The plain microphone for null.
[[nodiscard]] CaptureMode alGetCaptureSessionModeVRL(const CaptureSession* session);

/// Null on failure; the other functions ignore a null device. `name` is null for the default device.
[[nodiscard]] CaptureDevice* alcCaptureOpenDevice(const char* name, int frequency, int format, int bufferFrames);
void alcCaptureCloseDevice(CaptureDevice* device);

/// Starting a running device, or stopping one that is not running, does nothing.
void alcCaptureStart(CaptureDevice* device);
void alcCaptureStop(CaptureDevice* device);

/// Takes the oldest frames, or as many of them as there are.
void alcCaptureSamples(CaptureDevice* device, void* buffer, int frames);

/// Knows ALC_CAPTURE_SAMPLES only.
void alcGetIntegerv(CaptureDevice* device, int parameter, int size, int* values);
[[nodiscard]] int alcGetAvailableSamplesVRL(CaptureDevice* device);

} // namespace Pal::Audio
