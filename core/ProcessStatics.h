#pragma once

// Values that outlive a scene and last as long as the process (only a real restart clears them).
// Each owner registers how to reset its own, next to where it defines them; a new session, and
// every test that plays one, resets them all at once.
class ProcessStatics {
public:
    using Reset = void (*)();
    // True, so that it can initialise a constant beside the static it resets.
    static bool Register(Reset reset);
    static void ResetAll();
};
