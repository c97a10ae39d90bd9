// Symbol visibility of the shared library: everything is hidden unless marked.
#pragma once

#if defined(__GNUC__)
#define FILTERS_EXPORT __attribute__((visibility("default")))
#else
#define FILTERS_EXPORT
#endif
