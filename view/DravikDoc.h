#pragma once

#include "platform/docview/documents/Document.h"

// The document of a "VRML Document": it holds no content, and every one shows the same scene.
class CDravikDoc : public FrameworkClass<CDravikDoc, CDocument, "CDravikDoc", Creation::ByClass> {
public:
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

    // Draws the scene, a white sphere of radius 1 about the origin, into the current rendering
    // context under the current modelview matrix.
    void DrawScene();
};
