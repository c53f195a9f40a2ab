#pragma once

#include "AfxMsg.h"
#include "CPoint.h"
#include "CommandArgument.h"

#include <QStringList>
#include <concepts>
#include <functional>
#include <vector>

class CCmdTarget;
class CCmdUI;
class CWnd;
struct CREATESTRUCT;

struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// One entry of a class's message table. Window messages match on `message`; commands and control
// notifications arrive as WM_COMMAND and match on their code and on an identifier range.
struct MessageMapEntry {
    UINT message;
    UINT code;
    UINT firstId;
    UINT lastId;
    std::function<LRESULT(CCmdTarget&, const Message&)> invoke;
};

// A class's table and the way to its base class's table; the chain ends in default processing.
struct MessageMap {
    const MessageMap* (*baseMap)();
    std::vector<MessageMapEntry> entries;
};

// Typed builders of table entries: each takes a member-function pointer of the signature that
// its message carries and unpacks the message's parameters for it.
namespace msg {

template <class T>
MessageMapEntry create(int (T::*handler)(CREATESTRUCT*))
{
    return {WM_CREATE, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                return (static_cast<T&>(t).*handler)(reinterpret_cast<CREATESTRUCT*>(m.lParam));
            }};
}

template <class T>
MessageMapEntry plain(UINT message, void (T::*handler)())
{
    return {message, 0, 0, 0, [handler](CCmdTarget& t, const Message&) -> LRESULT {
                (static_cast<T&>(t).*handler)();
                return 0;
            }};
}

template <class T>
MessageMapEntry destroy(void (T::*handler)())
{
    return plain(WM_DESTROY, handler);
}

template <class T>
MessageMapEntry paint(void (T::*handler)())
{
    return plain(WM_PAINT, handler);
}

template <class T>
MessageMapEntry close(void (T::*handler)())
{
    return plain(WM_CLOSE, handler);
}

template <class T>
MessageMapEntry size(void (T::*handler)(UINT, int, int))
{
    return {WM_SIZE, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(UINT(m.wParam), LOWORD(WPARAM(m.lParam)),
                                              HIWORD(WPARAM(m.lParam)));
                return 0;
            }};
}

template <class T>
MessageMapEntry mouse(UINT message, void (T::*handler)(UINT, CPoint))
{
    return {message, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(UINT(m.wParam),
                                              CPoint{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
                return 0;
            }};
}

template <class T>
MessageMapEntry lButtonDown(void (T::*handler)(UINT, CPoint))
{
    return mouse(WM_LBUTTONDOWN, handler);
}

template <class T>
MessageMapEntry lButtonUp(void (T::*handler)(UINT, CPoint))
{
    return mouse(WM_LBUTTONUP, handler);
}

template <class T>
MessageMapEntry mouseMove(void (T::*handler)(UINT, CPoint))
{
    return mouse(WM_MOUSEMOVE, handler);
}

template <class T>
MessageMapEntry mouseActivate(int (T::*handler)(CWnd*, UINT, UINT))
{
    return {WM_MOUSEACTIVATE, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                return (static_cast<T&>(t).*handler)(reinterpret_cast<CWnd*>(m.wParam),
                                                     LOWORD(WPARAM(m.lParam)), HIWORD(WPARAM(m.lParam)));
            }};
}

template <class T>
MessageMapEntry timer(void (T::*handler)(UINT_PTR))
{
    return {WM_TIMER, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(UINT_PTR(m.wParam));
                return 0;
            }};
}

// WM_HSCROLL: code in the low word, position in the high word, the sending control (null for the
// window's own scroll bar) in lParam.
template <class T>
MessageMapEntry hScroll(void (T::*handler)(UINT, UINT, CWnd*))
{
    return {WM_HSCROLL, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(LOWORD(m.wParam), HIWORD(m.wParam),
                                              reinterpret_cast<CWnd*>(m.lParam));
                return 0;
            }};
}

template <class T>
MessageMapEntry dropFiles(void (T::*handler)(const QStringList&))
{
    return {WM_DROPFILES, 0, 0, 0, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(*reinterpret_cast<const QStringList*>(m.wParam));
                return 0;
            }};
}

template <class T>
MessageMapEntry initialUpdate(void (T::*handler)())
{
    return plain(WM_INITIALUPDATE, handler);
}

template <class T>
MessageMapEntry command(UINT id, void (T::*handler)())
{
    return {WM_COMMAND, CN_COMMAND, id, id, [handler](CCmdTarget& t, const Message&) -> LRESULT {
                (static_cast<T&>(t).*handler)();
                return 0;
            }};
}

// A command whose handler takes an argument: the one that its sender routed with it or, from a
// menu item, key or button, the one that the argument's type makes of the command's identifier.
template <class T, class Argument>
    requires std::derived_from<Argument, CommandArgument> && std::constructible_from<Argument, UINT>
MessageMapEntry command(UINT id, void (T::*handler)(Argument&))
{
    return {WM_COMMAND, CN_COMMAND, id, id, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                if (auto* sent = dynamic_cast<Argument*>(reinterpret_cast<CommandArgument*>(m.lParam))) {
                    (static_cast<T&>(t).*handler)(*sent);
                } else {
                    Argument asked(UINT(LOWORD(m.wParam)));
                    (static_cast<T&>(t).*handler)(asked);
                }
                return 0;
            }};
}

template <class T>
MessageMapEntry commandRange(UINT firstId, UINT lastId, void (T::*handler)(UINT))
{
    return {WM_COMMAND, CN_COMMAND, firstId, lastId, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(LOWORD(m.wParam));
                return 0;
            }};
}

template <class T>
MessageMapEntry clicked(UINT id, void (T::*handler)())
{
    return command(id, handler);
}

template <class T>
MessageMapEntry updateCommandUI(UINT id, void (T::*handler)(CCmdUI*))
{
    return {WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(reinterpret_cast<CCmdUI*>(m.lParam));
                return 0;
            }};
}

template <class T>
MessageMapEntry updateCommandUIRange(UINT firstId, UINT lastId, void (T::*handler)(CCmdUI*))
{
    return {WM_COMMAND, CN_UPDATE_COMMAND_UI, firstId, lastId,
            [handler](CCmdTarget& t, const Message& m) -> LRESULT {
                (static_cast<T&>(t).*handler)(reinterpret_cast<CCmdUI*>(m.lParam));
                return 0;
            }};
}

} // namespace msg
