#pragma once

#include "pal/vboost/vboost.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Pal {

namespace detail {

/// How an entry is held while it is called, and what identifies it.
template <class Entry>
struct ListenerTraits {
    using Key = Entry;
    static constexpr bool TELLS_IF_ALIVE = false;
    static const Entry& hold(const Entry& entry) { return entry; }
    static const Key& keyOf(const Entry& entry) { return entry; }
    static bool isExpired(const Entry&) { return false; }
};

template <class Listener>
struct ListenerTraits<vboost::weak_ptr<Listener>> {
    using Key = const Listener*;
    static constexpr bool TELLS_IF_ALIVE = true;
    static vboost::shared_ptr<Listener> hold(const vboost::weak_ptr<Listener>& entry) { return entry.lock(); }
    static Key keyOf(const vboost::weak_ptr<Listener>& entry) { return entry.lock().get(); }
    static bool isExpired(const vboost::weak_ptr<Listener>& entry) { return entry.expired(); }
};

} // namespace detail

/// Whom a pass calls when listeners are removed during it.
enum class PassOver {
    /// The list as it is at each turn: a listener removed during the pass is not called any more.
    CURRENT_LIST,
    /// The list as it was when the pass began: a listener removed during the pass is still called while it is alive.
    /// For weak pointers only, which alone can tell whether their listener is alive.
    SNAPSHOT,
};

/// Listeners in order of registration: plain pointers, weak pointers or `vboost::callback`s. A weak pointer whose
/// listener has died is dropped at the next pass. A listener may change or destroy the list while it is called: one
/// added is called from the next pass, one removed is called or not as `PASS` says, and destroying the list ends the
/// pass. For one thread at a time.
template <class Entry, PassOver PASS = PassOver::CURRENT_LIST>
class ListenerList {
    using Traits = detail::ListenerTraits<Entry>;
    static_assert(PASS == PassOver::CURRENT_LIST || Traits::TELLS_IF_ALIVE);

public:
    /// The listener's address, or the callback itself.
    using Key = typename Traits::Key;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { clear(); }

    /// Appends: a listener added twice is called twice, and is on the list until it is removed as often.
    void add(Entry entry)
    {
        auto slots = slotsExcept(Key{});
        slots->push_back(std::make_shared<Slot>(Slot{std::move(entry)}));
        slots_ = std::move(slots);
    }

    /// For lists that hold each listener once: adding one that is on the list does nothing.
    void addOnce(Entry entry)
    {
        if (!contains(Traits::keyOf(entry)))
            add(std::move(entry));
    }

    /// Takes every entry of the listener off.
    void remove(const Key& key) { slots_ = slotsExcept(key); }

    /// Takes the earliest entry of the listener off.
    void removeFirst(const Key& key)
    {
        auto slots = slotsExcept(Key{});
        const auto first = std::find_if(slots->begin(), slots->end(),
                                        [&](const auto& slot) { return Traits::keyOf(slot->entry) == key; });
        if (first != slots->end()) {
            (*first)->removed = true;
            slots->erase(first);
        }
        slots_ = std::move(slots);
    }

    void clear()
    {
        for (const auto& slot : *slots_)
            slot->removed = true;
        slots_ = std::make_shared<Slots>();
    }

    [[nodiscard]] bool contains(const Key& key) const
    {
        return std::any_of(slots_->begin(), slots_->end(),
                           [&](const auto& slot) { return Traits::keyOf(slot->entry) == key; });
    }

    [[nodiscard]] bool empty() const
    {
        return std::all_of(slots_->begin(), slots_->end(),
                           [](const auto& slot) { return Traits::isExpired(slot->entry); });
    }

    /// Calls `visit` with each listener's pointer, or with each callback.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        dropExpired();
        const std::shared_ptr<const Slots> pass = slots_;
        const std::weak_ptr<const bool> list = life_;
        for (const auto& slot : *pass) {
            const bool called = PASS == PassOver::SNAPSHOT ? !list.expired() : !slot->removed;
            if (const auto& held = Traits::hold(slot->entry); held && called)
                visit(held);
        }
    }

    /// Calls a method of each listener: `notify(&Listener::onMoved, position)`.
    template <class Method, class... Args>
    void notify(Method method, const Args&... args) const
    {
        forEach([&](const auto& listener) { std::invoke(method, *listener, args...); });
    }

    /// Calls each callback.
    template <class... Args>
    void call(const Args&... args) const
    {
        forEach([&](const auto& callback) { callback(args...); });
    }

private:
    struct Slot {
        Entry entry;
        bool removed = false;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    /// A weak pointer left on the list would keep the memory of its listener.
    void dropExpired() const
    {
        if (std::any_of(slots_->begin(), slots_->end(),
                        [](const auto& slot) { return Traits::isExpired(slot->entry); }))
            slots_ = slotsExcept(Key{});
    }

    /// Changes go to a copy, so that a pass neither allocates nor sees its list move.
    std::shared_ptr<Slots> slotsExcept(const Key& key) const
    {
        auto kept = std::make_shared<Slots>();
        for (const auto& slot : *slots_) {
            slot->removed = Traits::isExpired(slot->entry) || Traits::keyOf(slot->entry) == key;
            if (!slot->removed)
                kept->push_back(slot);
        }
        return kept;
    }

    // A pass drops the expired entries, and notifying is a const operation.
    mutable std::shared_ptr<const Slots> slots_ = std::make_shared<Slots>();

    // The destructor cannot reach the slots removed during a pass, so a snapshot's pass learns from this that the list
    // is gone.
    std::shared_ptr<const bool> life_ = PASS == PassOver::SNAPSHOT ? std::make_shared<const bool>(true) : nullptr;
};

template <class Listener>
using WeakListenerList = ListenerList<vboost::weak_ptr<Listener>>;

/// For those whose passes call everyone who was listening when the pass began.
template <class Listener>
using SnapshotWeakListenerList = ListenerList<vboost::weak_ptr<Listener>, PassOver::SNAPSHOT>;

template <class Signature>
using CallbackList = ListenerList<vboost::callback<Signature>>;

} // namespace Pal
