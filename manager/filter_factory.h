// Hands out and takes back the configurable filters of the library.
#pragma once

#include "manager/ifilter.h"
#include "platform/export.h"

class FILTERS_EXPORT CFilterFactory {
public:
    CFilterFactory() = default;
    CFilterFactory(const CFilterFactory&) = default;
    CFilterFactory& operator=(const CFilterFactory&) = default;
    virtual ~CFilterFactory() = default;

    // A new filter with three undesigned kinds and no rate; null when memory is short.
    static IFilter* NewFilter();
    // Ends a filter from NewFilter; null is ignored.
    static void DestroyFilter(IFilter* filter);
};
