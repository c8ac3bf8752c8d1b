#pragma once

#include "pal/vboost/callback.h"
#include "pal/vboost/geometry.h"

#include <boost/smart_ptr/enable_shared_from_this.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>
#include <boost/smart_ptr/shared_ptr.hpp>
#include <boost/smart_ptr/weak_ptr.hpp>

/// The engine's name for what it takes from Boost, together with a few value types of its own.
namespace vboost {

using boost::allocate_shared;
using boost::bad_weak_ptr;
using boost::const_pointer_cast;
using boost::dynamic_pointer_cast;
using boost::enable_shared_from_this;
using boost::make_shared;
using boost::shared_ptr;
using boost::static_pointer_cast;
using boost::weak_ptr;

} // namespace vboost
