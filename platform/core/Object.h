#pragma once

#include "RuntimeClass.h"

// Root of the framework's classes: run-time class information for creation by class.
class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass* GetThisClass();
};
