#pragma once
#include <cstdint>

namespace eng {

// Frame timing. Game time follows timeScale; real time does not.
struct FrameTime {
    float deltaTime = 0.0f;          // scaled
    float unscaledDeltaTime = 0.0f;  // real
    float timeScale = 1.0f;
    double time = 0.0;                  // game seconds since the engine started
    double realtimeSinceStartup = 0.0;  // real seconds since the engine started
    std::int64_t frameCount = 0;
};

// Static access to the running engine's time, for game code.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static double time();
    static double realtimeSinceStartup();
    static std::int64_t frameCount();
};

}  // namespace eng
