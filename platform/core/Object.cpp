/*
 * Answers class questions at run time by following each class record to its base until the wanted
 * one or the root is reached. Records are compared by address, so a class must have exactly one.
 */
#include "Object.h"

CObject* CRuntimeClass::CreateObject() const
{
    // A class without a factory yields null, so callers must test the result.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == pBaseClass)
            return true;
    return false;
}

const CRuntimeClass* CObject::GetThisClass()
{
    static const CRuntimeClass runtimeClass{"CObject", nullptr, nullptr};
    return &runtimeClass;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return GetThisClass();
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
