#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

// The lock lights of the X server's keyboard (Caps Lock, Num Lock, Scroll Lock), whichever client
// has the keyboard focus. The server reports every change of the lights; nothing is polled.
class KeyboardIndicators : public QAbstractNativeEventFilter {
public:
    enum class Lock { Caps, Num, Scroll };

    // onChange runs after each change the server reports.
    explicit KeyboardIndicators(std::function<void()> onChange);
    ~KeyboardIndicators() override;
    KeyboardIndicators(const KeyboardIndicators&) = delete;
    KeyboardIndicators& operator=(const KeyboardIndicators&) = delete;

    // False without an X display or when the keyboard has no such light.
    bool IsOn(Lock lock) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ReadState();

    std::function<void()> m_onChange;
    int m_xkbEventBase = -1;
    unsigned int m_lightMasks[3] = {};
    unsigned int m_state = 0;
};
