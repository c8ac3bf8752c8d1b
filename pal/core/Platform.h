#pragma once

#include <string>

/// When a pair of hooks runs: the start hooks from the highest level down, the stop hooks in exactly the reverse order.
enum KDHookLevelVRL : int {
    KD_HOOK_APPLICATION_VRL = 0,
    KD_HOOK_BINDINGS_VRL = 1,
    KD_HOOK_SINGLETONS_VRL = 3,
    KD_HOOK_SERVICES_VRL = 4,
};

using KDHookFunc = void (*)();

/// Either function may be null. Meant for static initialisers: a pair that is added later is only stopped.
/// False for an unknown level.
bool kdAddPalCallbacksVRL(KDHookFunc init, KDHookFunc shutdown, int level);

/// The first four come from Java on first use; the application sets the others.
enum KDStringSlotVRL : int {
    KD_STRING_PLATFORM_VRL,
    KD_STRING_MODEL_VRL,
    KD_STRING_MANUFACTURER_VRL,
    KD_STRING_OS_VERSION_VRL,
    KD_STRING_APP_ID_VRL,
    KD_STRING_APP_VERSION_VRL,
    KD_STRING_BUILD_VRL,
    KD_STRING_COMMIT_VRL,
    KD_STRING_BUILD_DATE_VRL,
    KD_STRING_COUNT_VRL,
};

/// Never null; empty for an unknown slot.
const char* kdGetStringVRL(int slot);

/// A text of 128 bytes or more empties the slot and gives KD_ENOSPC.
int kdSetStringVRL(int slot, const char* text);

/// What `palStart` did. When it did not start, `folderInUse` names the writable data folder if another process holds
/// that, and is empty when the thread had no Handler.
struct PalStartResult {
    bool started = false;
    std::string folderInUse;
};

/// Makes the calling thread the main thread, mounts the file systems and runs the start hooks, once in the life of the
/// process. Nothing starts, and the platform is down for good, when Java's `createHandlerForCurrentThread` gives the
/// thread no Handler, as the host does for a thread that has no looper and before its phone is prepared (the main
/// thread's events would otherwise never be delivered). When another process holds the data folder, no hook runs,
/// nothing is mounted, the process has changed nothing in the folder, and the platform stays as loaded, to be started
/// again once that process has gone.
PalStartResult palStart();
bool palHasStarted();

/// From a start that succeeded until the shutdown.
bool palIsRunning();

/// Runs the stop hooks, releases the main thread, unmounts the file systems and lets the data folder go; later calls do
/// nothing.
void palShutdown();

/// The mounts, which outlive every hook, with the lock on the data folder; defined with them. `palFileSystemInit` gives
/// the empty text once it has mounted them, and otherwise the data folder that another process holds, having mounted
/// nothing.
std::string palFileSystemInit();
void palFileSystemDone();

/// Shuts the platform down and ends the process.
[[noreturn]] void kdExit(int status);
