#pragma once

struct CRuntimeClass;
class CDocument;

// What the framework hands a new frame and its views: the view class to make and the document
// that they show.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};
