/*
 * Finds or creates the one component of type T and remembers it in statics that are separate for
 * each T. Instance() looks for an existing object first and creates one only if there is none;
 * without a running engine it returns what it already holds, which may be null. Once OnDestroy has
 * run, Instance() returns null until ResetForTests is called.
 */
#pragma once
// A component created on demand the first time it is asked for, kept across scene loads.
// Used by the outside-service start-up; managers use SingleInstance instead.
#include <mutex>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace eng {

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (applicationIsQuitting_) {
            Log::Warning(
                "[Singleton] Instance '" + TypeNameOf() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // The mutex is not recursive, so code that runs while T is being created here must not
        // call Instance() on the same type.
        std::lock_guard<std::mutex> lock(lock_);
        Engine* engine = Engine::Current();
        if (!instance_ && engine) {
            auto all = engine->FindObjectsOfType<T>(false);
            if (all.size() > 1) {
                Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! "
                    "Reopening the scene might fix it.");
                instance_ = all.front();
                return instance_;
            }
            if (all.empty()) {
                GameObject* go = engine->CreateObject("(singleton) " + TypeNameOf());
                instance_ = go->AddComponent<T>();
                engine->DontDestroyOnLoad(go);
                Log::Info("[Singleton] An instance of " + TypeNameOf() +
                          " is needed in the scene, so '" + go->name +
                          "' was created with DontDestroyOnLoad.");
            } else {
                instance_ = all.front();
                Log::Info("[Singleton] Using instance already created: " +
                          instance_->gameObject()->name);
            }
        }
        return instance_;
    }
    // Tests start a fresh process state.
    static void ResetForTests() {
        instance_ = nullptr;
        applicationIsQuitting_ = false;
    }

    // A subclass that overrides this must call it too, or instance_ would keep pointing at the
    // destroyed component.
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
        applicationIsQuitting_ = true;
    }

private:
    // Asks a temporary T for its name, so T needs a default constructor. The static keeps the
    // answer, so the probe is made once per type.
    static std::string TypeNameOf() {
        static const std::string name = [] {
            T probe;
            return probe.TypeName();
        }();
        return name;
    }
    static inline T* instance_ = nullptr;
    static inline std::mutex lock_;
    static inline bool applicationIsQuitting_ = false;
};

}  // namespace eng
