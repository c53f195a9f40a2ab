#pragma once

#include <functional>
#include <vector>

class QWidget;

// What the shared benchmarks need of the program under test or of its reference: windows that
// show the scene, their rotation, and a widget to send input to, which a drag turns.
class BenchSubject {
public:
    virtual ~BenchSubject() = default;

    virtual int WindowCount() const = 0;
    // Opens one more window showing the scene.
    virtual void OpenWindow() = 0;
    // Starts the 10 ms rotation timer of every window.
    virtual void StartRotation() = 0;
    // Rotation ticks that each window has had so far.
    virtual std::vector<long> TicksPerWindow() const = 0;
    // Buffer swaps of all windows so far.
    virtual long Frames() const = 0;
    virtual QWidget* InputTarget() const = 0;
    // The turn about Y that the input target shows, in degrees.
    virtual float InputTargetAngle() const = 0;
    // Calls `swapped` on the return of every buffer swap from now on; an empty one stops.
    virtual void OnSwapped(std::function<void()> swapped) = 0;
};
