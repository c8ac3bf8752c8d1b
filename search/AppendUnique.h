#pragma once

#include <set>
#include <type_traits>
#include <vector>

namespace GeoSearch {

/// Appends, in order, each item of the source whose key the target does not hold yet.
template <class Item, class KeyOf>
void appendUnique(std::vector<Item>& target, const std::vector<Item>& source, KeyOf keyOf)
{
    std::set<std::decay_t<std::invoke_result_t<KeyOf, const Item&>>> keys;
    for (const Item& item : target)
        keys.insert(keyOf(item));
    for (const Item& item : source) {
        if (keys.insert(keyOf(item)).second)
            target.push_back(item);
    }
}

} // namespace GeoSearch
