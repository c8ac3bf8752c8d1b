#include "common/src/util/Singleton.h"

#include "common/src/util/Logger.h"
#include "pal/core/Platform.h"

#include <memory>
#include <utility>
#include <vector>

namespace Util {

namespace {

/// Not a static object: if the process ends without a shutdown, threads may still be using the singletons.
std::vector<std::unique_ptr<SingletonBase>>* storage = nullptr;
bool isDestroying = false;

} // namespace

void SingletonStorage::addSingleton(SingletonBase* singleton)
{
    if (isDestroying)
        Logger::log(Logger::LEVEL_WARNING,
                    "SingletonStorage::addSingleton adding singleton when isDestroying == true!");
    if (!storage) {
        storage = new std::vector<std::unique_ptr<SingletonBase>>();
        kdAddPalCallbacksVRL(nullptr, deleteSingletonStorage, KD_HOOK_SINGLETONS_VRL);
    }
    storage->emplace_back(singleton);
}

void SingletonStorage::deleteSingletonStorage()
{
    isDestroying = true;
    while (storage && !storage->empty()) {
        // Off the list before it dies, since its destructor may add another.
        const std::unique_ptr<SingletonBase> newest = std::move(storage->back());
        storage->pop_back();
    }
    delete std::exchange(storage, nullptr);
    isDestroying = false;
}

} // namespace Util
