namespace app { void Unused() {} }
