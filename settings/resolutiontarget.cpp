/*
 * Keeps one global, non-owning pointer to the registered target.
 */
#include "resolutiontarget.h"

namespace {
ResolutionTarget* g_target = nullptr;
}

ResolutionTarget::~ResolutionTarget()
{
    // Destroying a target that is not the registered one leaves the registration alone.
    if (g_target == this)
        g_target = nullptr;
}

void setResolutionTarget(ResolutionTarget* target) { g_target = target; }
ResolutionTarget* resolutionTarget() { return g_target; }
