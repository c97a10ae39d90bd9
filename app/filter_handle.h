// An IFilter owned by the host code that made it: released through the library on scope exit.
#pragma once

#include <memory>

#include "manager/filter_factory.h"

namespace filters::app {

struct FilterDeleter {
    void operator()(IFilter* filter) const { CFilterFactory::DestroyFilter(filter); }
};
using FilterHandle = std::unique_ptr<IFilter, FilterDeleter>;

}  // namespace filters::app
