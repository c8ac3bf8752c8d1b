/*
 * Replaces the global new and delete operators to keep a running total of the bytes that the
 * executable's own code has allocated and not yet freed. Each operator passes its caller's address
 * down, and only blocks requested from within the executable are entered in the ledger. One mutex
 * guards the map and the total.
 */
#include "tests/support/heap/LiveHeap.h"

#include <cstdlib>
#include <memory_resource>
#include <mutex>
#include <new>
#include <unordered_map>

// The linker's bounds of the executable's code.
extern "C" const char __executable_start[];
extern "C" const char etext[];

namespace {

/// Keeps the ledger's own memory out of the ledger.
class MallocResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t size, std::size_t) override { return std::malloc(size); }
    // The map frees memory while the mutex is held; operator delete would try to lock it again.
    void do_deallocate(void* block, std::size_t, std::size_t) override { std::free(block); }
    [[nodiscard]] bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

struct Ledger {
    std::mutex mutex;
    MallocResource memory;
    std::pmr::unordered_map<void*, std::size_t> sizes{&memory};
    std::size_t total = 0;
};

/// Never destroyed: blocks are freed until the process is gone.
Ledger& ledger()
{
    // Placed in malloc's memory, because operator new would come back here before the ledger
    // exists.
    static auto* const instance = new (std::malloc(sizeof(Ledger))) Ledger;
    return *instance;
}

void* tryAllocate(std::size_t size, const void* caller)
{
    void* block = std::malloc(size);
    if (block && caller >= __executable_start && caller < etext) {
        const std::lock_guard lock(ledger().mutex);
        ledger().sizes[block] = size;
        ledger().total += size;
    }
    return block;
}

void* allocate(std::size_t size, const void* caller)
{
    if (void* block = tryAllocate(size, caller))
        return block;
    throw std::bad_alloc();
}

void release(void* block)
{
    const std::lock_guard lock(ledger().mutex);
    // Null and blocks requested by shared libraries have no entry, so they leave the total alone.
    if (const auto entry = ledger().sizes.extract(block))
        ledger().total -= entry.mapped();
    std::free(block);
}

} // namespace

std::size_t Testing::liveHeapBytes()
{
    const std::lock_guard lock(ledger().mutex);
    return ledger().total;
}

void* operator new(std::size_t size)
{
    // Read in the operator itself; inside a helper, the address could be this file's own, which
    // always counts as the executable's.
    return allocate(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size)
{
    return allocate(size, __builtin_return_address(0));
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return tryAllocate(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return tryAllocate(size, __builtin_return_address(0));
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    // The size is not needed, as the ledger recorded it.
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}
