#pragma once

// The GL calls of a new document window's view, for the reference programs: the initial state
// (outlines, flat shading, light 0, lighting), the projection of a resize and one frame of the
// sphere at the given turn about Y. The caller swaps the buffers.
namespace ReferenceScene {

void InitState();
void Resize(int width, int height);
void Draw(float angleY);

} // namespace ReferenceScene
