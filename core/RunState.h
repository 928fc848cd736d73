#pragma once
// The run the player is in, as the folders below progression read it: the starting planet level
// (raised by each solar level, kept for every later run) and the width of the playable level
// range above it. Progression's persistent upgrades hold and save it and register as the current
// one while they are the scene's single instance.
class RunState {
public:
    virtual int StartingPlanetLevel() const = 0;
    virtual int PlanetRange() const = 0;

    // Null with no holder in the scene (tests, early start-up).
    static const RunState* Current() { return current_; }
    // The starting level, 0 with no holder.
    static int CurrentStartingPlanetLevel() {
        return current_ ? current_->StartingPlanetLevel() : 0;
    }

protected:
    ~RunState() = default;
    static void SetCurrent(const RunState* state) { current_ = state; }
    static void ClearCurrent(const RunState* state) {
        if (current_ == state) current_ = nullptr;
    }

private:
    static inline const RunState* current_ = nullptr;
};
