/*
 * Holds a single registered store without owning it; a dying store unregisters only itself.
 */
#include "makrostore.h"

namespace {
MakroStore* gStore = nullptr;
}

MakroStore::~MakroStore()
{
    if (gStore == this)
        gStore = nullptr;
}

MakroStore* MakroStore::instance() { return gStore; }

void MakroStore::setInstance(MakroStore* store) { gStore = store; }
