#include "pal/core/Platform.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Immortal.h"
#include "pal/core/SystemLog.h"
#include "pal/core/Text.h"
#include "pal/core/Thread.h"
#include "pal/jni/Refs.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

struct Hook {
    KDHookFunc init;
    KDHookFunc shutdown;
};

struct HookTable {
    std::array<std::vector<Hook>, KD_HOOK_SERVICES_VRL + 1> levels;
};

constexpr std::size_t STRING_BYTES = 128;

struct StringTable {
    struct Slot {
        char text[STRING_BYTES] = "";
        bool valid = false;
    };

    /// Recursive, because Java is asked under it.
    std::recursive_mutex mutex;
    std::array<Slot, KD_STRING_COUNT_VRL> slots;
};

enum class State { LOADED, RUNNING, SHUT_DOWN };

std::atomic<State> state{State::LOADED};

bool changeState(State from, State to)
{
    return state.compare_exchange_strong(from, to);
}

bool isSlot(int slot)
{
    return slot >= 0 && slot < KD_STRING_COUNT_VRL;
}

void palGetString(int slot, char* buffer, std::size_t size)
{
    kdSprintf_s(buffer, size - 1, "%s", Pal::callCore<std::string>("getString", "(I)Ljava/lang/String;", slot).c_str());
}

void palSignalInit()
{
    const HookTable registered = Pal::immortal<HookTable>();
    for (auto level = registered.levels.rbegin(); level != registered.levels.rend(); ++level) {
        for (const Hook& hook : *level) {
            if (hook.init)
                hook.init();
        }
    }
}

void palSignalShutdown()
{
    for (std::vector<Hook>& level : Pal::immortal<HookTable>().levels) {
        while (!level.empty()) {
            const Hook hook = level.back();
            level.pop_back();
            // The later hooks end the worker threads, which would keep the Java VM from exiting.
            if (hook.shutdown)
                Jni::guarded(hook.shutdown);
        }
    }
}

} // namespace

bool kdAddPalCallbacksVRL(KDHookFunc init, KDHookFunc shutdown, int level)
{
    if (level < KD_HOOK_APPLICATION_VRL || level > KD_HOOK_SERVICES_VRL)
        return false;
    Pal::immortal<HookTable>().levels[static_cast<std::size_t>(level)].push_back({init, shutdown});
    return true;
}

const char* kdGetStringVRL(int slot)
{
    if (!isSlot(slot))
        return "";
    auto& table = Pal::immortal<StringTable>();
    const std::lock_guard lock(table.mutex);
    auto& entry = table.slots[static_cast<std::size_t>(slot)];
    if (!entry.valid && Pal::coreClass() && kdGetJNIEnvVRL()) {
        palGetString(slot, entry.text, STRING_BYTES);
        entry.valid = true;
    }
    return entry.text;
}

int kdSetStringVRL(int slot, const char* text)
{
    if (!isSlot(slot))
        return KD_EINVAL;
    auto& table = Pal::immortal<StringTable>();
    const std::lock_guard lock(table.mutex);
    auto& entry = table.slots[static_cast<std::size_t>(slot)];
    entry.valid = true;
    return kdStrcpy_s(entry.text, STRING_BYTES, text);
}

bool palHasStarted()
{
    return state != State::LOADED;
}

bool palIsRunning()
{
    return state == State::RUNNING;
}

PalStartResult palStart()
{
    if (!changeState(State::LOADED, State::RUNNING))
        return {};
    // The stop hooks must not run when the start hooks have not.
    if (!palThreadGlobalInit()) {
        state = State::SHUT_DOWN;
        return {};
    }
    if (std::string folderInUse = palFileSystemInit(); !folderInUse.empty()) {
        // Nothing has run that a later start would meet: that may come once the other process has gone.
        palThreadGlobalDone();
        state = State::LOADED;
        return {.started = false, .folderInUse = std::move(folderInUse)};
    }
    palSystemLogInit();
    palSignalInit();
    std::atexit([] {
        // A Java VM exits on a thread of its own, and has frozen ours by then: waiting for them would never end.
        if (kdGetJNIEnvVRL())
            palShutdown();
    });
    return {.started = true};
}

void palShutdown()
{
    if (!changeState(State::RUNNING, State::SHUT_DOWN))
        return;
    palSignalShutdown();
    palThreadGlobalDone();
    palFileSystemDone();
    palSystemLogDone();
}

void kdExit(int status)
{
    palShutdown();
    std::exit(status);
}
