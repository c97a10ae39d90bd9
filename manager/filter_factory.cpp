/*
 * Creates each filter as a CFilterManager and deletes it as that type; any standard exception from
 * creating it gives null.
 */
#include "manager/filter_factory.h"

#include <new>

#include "manager/filter_manager.h"

IFilter* CFilterFactory::NewFilter() {
    try {
        return new CFilterManager();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void CFilterFactory::DestroyFilter(IFilter* filter) {
    delete static_cast<CFilterManager*>(filter);
}
