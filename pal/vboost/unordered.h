#pragma once

#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>

// Apart from vboost.h, because these take longer to compile than everything else in it.
namespace vboost {

using boost::hash;
using boost::hash_combine;
using boost::unordered_map;
using boost::unordered_set;

} // namespace vboost
