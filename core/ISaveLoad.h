#pragma once
#include "core/SaveDataWrapper.h"

// Implemented by every object whose state lives in the save file.
class ISaveLoad {
public:
    virtual ~ISaveLoad() = default;
    virtual void Save(SaveDataWrapper& saveData) = 0;
    virtual void Load(LoadDataWrapper loadedData) = 0;
    virtual void LoadDefault() = 0;
};
