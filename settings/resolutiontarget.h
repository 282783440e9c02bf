#pragma once
// The side of the drawing editor that takes a new display resolution (canvas size and zoom).
// The editor window implements it; the program registers it at start-up. Not owned here.

class ResolutionTarget {
public:
    virtual ~ResolutionTarget();
    virtual void ApplyResolution(int x, int y) = 0;
};

void setResolutionTarget(ResolutionTarget* target);
[[nodiscard]] ResolutionTarget* resolutionTarget();
