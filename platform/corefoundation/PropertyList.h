#pragma once

#include <plist/plist.h>

#include <memory>

// An owned libplist node tree, standing in for the platform's property-list objects.
struct PropertyListFree
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PropertyList = std::unique_ptr<void, PropertyListFree>;
