#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Util {

/// Holds at most `N` entries. Despite the name, both storing and finding an entry make it the newest, so the one
/// evicted is the least recently used. Not thread-safe.
template <typename Key, typename Value, typename Hash, typename Eq, std::size_t N>
class FifoCache {
public:
    FifoCache() = default;
    FifoCache(const FifoCache&) = delete;
    FifoCache& operator=(const FifoCache&) = delete;

    void put(const Key& key, Value value)
    {
        if (const auto found = index_.find(key); found != index_.end()) {
            touch(found->second).value = std::move(value);
            return;
        }
        index_.emplace(key, order_.insert(order_.end(), Entry{key, std::move(value)}));
        shrinkTo(N);
    }

    std::optional<Value> get(const Key& key)
    {
        const auto found = index_.find(key);
        if (found == index_.end())
            return std::nullopt;
        return touch(found->second).value;
    }

    /// Evicts the oldest entries until at most `count` are left.
    void shrinkTo(std::size_t count)
    {
        while (order_.size() > count) {
            index_.erase(order_.front().key);
            order_.pop_front();
        }
    }

    void clear() { shrinkTo(0); }

    [[nodiscard]] std::size_t size() const { return order_.size(); }

private:
    struct Entry {
        Key key;
        Value value;
    };
    using Position = typename std::list<Entry>::iterator;

    Entry& touch(Position position)
    {
        order_.splice(order_.end(), order_, position);
        return *position;
    }

    std::list<Entry> order_; ///< Oldest first.
    std::unordered_map<Key, Position, Hash, Eq> index_;
};

} // namespace Util
