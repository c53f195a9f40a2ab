#pragma once

class CObject;

// Run-time class information: the class name, its base class, and a factory for classes that
// the framework creates by class (documents, frames, views).
struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

template <class T>
CObject* CreateObjectOf()
{
    return new T;
}
