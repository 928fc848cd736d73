#pragma once

// Implemented by everything whose state belongs to one run; called when a new run starts.
class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Reset() = 0;
};
