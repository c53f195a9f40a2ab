/*
 * Checks how window classes bind messages and commands to member functions, and what becomes of a
 * message on its way through those bindings. Small window classes record the calls they receive;
 * the tests create real windows, send messages or resize the widget, and compare the records.
 * Between them they follow the search from derived to base class, the argument that travels with a
 * command, the hand-over to Qt's own event handling and the fate of exceptions. Windows that were
 * created are destroyed before their objects go out of scope.
 */
#include "support/EventLoopWait.h"

#include "platform/core/AfxMsg.h"
#include "platform/window/Wnd.h"
#include "platform/docview/application/WinApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A base class that binds a message and a command, and a derived one that overrides one of them.
class BaseWindow : public FrameworkClass<BaseWindow, CWnd, "BaseWindow", Creation::ByClass> {
public:
    static std::vector<MessageMapEntry> MessageEntries()
    {
        return {
            msg::timer(&BaseWindow::OnTimer),
            msg::command(100, &BaseWindow::OnHundred),
            msg::command(101, &BaseWindow::OnHundredOne),
        };
    }
    // Kept apart from calls, so a timer that reached a command handler, or the reverse, would show
    // in the wrong list.
    void OnTimer(UINT_PTR id) { baseTimers.push_back(id); }
    void OnHundred() { calls.push_back("base 100"); }
    void OnHundredOne() { calls.push_back("base 101"); }

    std::vector<UINT_PTR> baseTimers;
    std::vector<std::string> calls;
};

// Declared without Creation::ByClass, unlike its base, so its run-time class must refuse to create
// objects.
class DerivedWindow : public FrameworkClass<DerivedWindow, BaseWindow, "DerivedWindow"> {
public:
    static std::vector<MessageMapEntry> MessageEntries()
    {
        // Command 100 is bound a second time, while 101 and the timer are left to the base class.
        return {
            msg::command(100, &DerivedWindow::OnHundred),
            msg::size(&DerivedWindow::OnSize),
            msg::create(&DerivedWindow::OnCreate),
        };
    }
    // Hides the base function without overriding it, as neither is virtual. The base's entry would
    // still call the base's version, so "derived 100" can only come from the derived entry being
    // found first.
    void OnHundred() { calls.push_back("derived 100"); }
    void OnSize(UINT, int cx, int cy)
    {
        sizes.emplace_back(cx, cy);
        if (callDefault)
            Default();
    }
    // Returning 0 lets the creation go on. The exception is thrown while Create is still running,
    // so it is Create that has to deal with it.
    int OnCreate(CREATESTRUCT*)
    {
        if (failCreation)
            throw std::runtime_error("no resources");
        return 0;
    }

    bool callDefault = true;
    bool failCreation = false;
    std::vector<std::pair<int, int>> sizes;
};

// Records whether Qt's own handling of resizes ran.
class ResizeRecorder : public QWidget {
public:
    // Does not call QWidget's version; the count alone tells whether the event got this far.
    void resizeEvent(QResizeEvent*) override { ++qtResizes; }
    int qtResizes = 0;
};

class RecordingWindow : public DerivedWindow {
protected:
    // Puts the recorder in place of the usual widget, which is what makes the cast of m_hWnd in
    // the resize test valid.
    QWidget* CreateWidget(const CREATESTRUCT&) override { return new ResizeRecorder; }
};

} // namespace

TEST(MessageMap, DerivedEntriesWinAndTheRestFallBackToTheBase)
{
    DerivedWindow window;
    ASSERT_TRUE(window.Create("", 0, CRect{0, 0, 100, 100}, nullptr, 0));
    window.SendMessage(WM_COMMAND, 100);
    window.SendMessage(WM_COMMAND, 101);
    window.SendMessage(WM_TIMER, 7);
    // One entry per command also shows that the base's handler for 100 did not run after the
    // derived one.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"derived 100", "base 101"}));
    EXPECT_EQ(window.baseTimers, (std::vector<UINT_PTR>{7}));

    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(window.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
    // The handler for 101 comes from the base class, yet the target is the window object itself.
    EXPECT_EQ(info.pTarget, &window);
    EXPECT_FALSE(window.OnCmdMsg(102, CN_COMMAND, nullptr, nullptr)) << "nobody handles 102";
    window.DestroyWindow();
}

namespace {

// A command argument that says how it was made and takes back what the handler did with it.
class CountArgument : public CommandArgument {
public:
    // Holds the command's identifier when the framework makes the argument, and whatever number
    // the sender likes when the sender does.
    explicit CountArgument(UINT nID) : madeFor(nID) {}
    UINT madeFor;
    int handled = 0;
};

class OtherArgument : public CommandArgument {};

class ArgumentWindow : public FrameworkClass<ArgumentWindow, CWnd, "ArgumentWindow", Creation::ByClass> {
public:
    static std::vector<MessageMapEntry> MessageEntries()
    {
        // Two commands share one handler, which can tell them apart only by what its argument
        // says.
        return {msg::command(200, &ArgumentWindow::OnCount), msg::command(201, &ArgumentWindow::OnCount)};
    }
    void OnCount(CountArgument& argument)
    {
        ++argument.handled;
        seen.push_back(argument.madeFor);
    }
    std::vector<UINT> seen;
};

} // namespace

TEST(MessageMap, ACommandCarriesItsSendersArgumentThereAndBackOrOneMadeForItsIdentifier)
{
    ArgumentWindow window;
    ASSERT_TRUE(window.Create("", 0, CRect{0, 0, 100, 100}, nullptr, 0));

    // The 7 differs from the command's 200, so the record shows whether the handler got this
    // object or one made for the command.
    CountArgument sent(7);
    EXPECT_TRUE(window.OnCmdMsg(200, CN_COMMAND, &sent, nullptr));
    EXPECT_EQ(sent.handled, 1) << "the handler works on the sender's own argument";

    // From a menu, a key or a button there is no argument; an argument of another type is not taken for one.
    window.SendMessage(WM_COMMAND, 201);
    OtherArgument other;
    EXPECT_TRUE(window.OnCmdMsg(200, CN_COMMAND, &other, nullptr));
    // The sender's own 7 comes first, then 201 from the message without an argument. The last is
    // 200 because OtherArgument has the wrong type, so a CountArgument was made for that command
    // instead.
    EXPECT_EQ(window.seen, (std::vector<UINT>{7, 201, 200}));
    window.DestroyWindow();
}

TEST(MessageMap, RunTimeClassesFollowTheBaseClassesAndCreateOnlyWhereAllowed)
{
    const CRuntimeClass* derived = DerivedWindow::GetThisClass();
    EXPECT_STREQ(derived->m_lpszClassName, "DerivedWindow");
    EXPECT_EQ(derived->m_pfnGetBaseClass(), BaseWindow::GetThisClass());
    EXPECT_EQ(BaseWindow::GetThisClass()->m_pfnGetBaseClass(), CWnd::GetThisClass());
    DerivedWindow window;
    EXPECT_EQ(window.GetRuntimeClass(), derived);
    EXPECT_TRUE(window.IsKindOf(CWnd::GetThisClass()));
    EXPECT_TRUE(window.IsKindOf(CObject::GetThisClass()));
    // The relation runs one way only: a plain CWnd is not a BaseWindow.
    EXPECT_FALSE(CWnd().IsKindOf(BaseWindow::GetThisClass()));

    EXPECT_EQ(derived->CreateObject(), nullptr) << "a class that is not made by class";
    // CreateObject hands over a new object, which the pointer deletes at the end of the test.
    const std::unique_ptr<CObject> created(BaseWindow::GetThisClass()->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), BaseWindow::GetThisClass());
}

TEST(MessageMap, DefaultProcessingIsQtsOwnHandlingOfTheEvent)
{
    RecordingWindow window;
    ASSERT_TRUE(window.Create("", 0, CRect{0, 0, 100, 100}, nullptr, 0));
    auto* widget = static_cast<ResizeRecorder*>(window.m_hWnd);
    widget->show();
    // A compositor sizes a new window in a configure of its own: counted from after it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    EventLoopWait::UntilSettled();
    const int before = widget->qtResizes;

    widget->resize(160, 120);
    // The resize may reach the window as an event still waiting in the queue, so the queue is
    // worked off before the records are read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.sizes.empty());
    EXPECT_EQ(window.sizes.back(), (std::pair<int, int>{160, 120}));
    EXPECT_EQ(widget->qtResizes, before + 1) << "Default() delivered the event to Qt";

    window.callDefault = false;
    // The width changes again, from 160 to 180, because setting the same size would send no resize
    // event.
    widget->resize(180, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.sizes.back(), (std::pair<int, int>{180, 120}));
    EXPECT_EQ(widget->qtResizes, before + 1) << "a handler that does not call Default() keeps Qt out";
    window.DestroyWindow();
}

TEST(MessageMap, AnExceptionInCreationFailsTheWindow)
{
    DerivedWindow window;
    // Must be set before Create, which calls OnCreate before it returns.
    window.failCreation = true;
    EXPECT_FALSE(window.Create("", 0, CRect{0, 0, 100, 100}, nullptr, 0));
    // No widget is left behind after the failure, so there is nothing for this test to destroy.
    EXPECT_EQ(window.m_hWnd, nullptr);
}

TEST(MessageMap, AnExceptionInAnotherHandlerIsReported)
{
    class Throwing : public CWnd {
    public:
        const MessageMap* GetMessageMap() const override
        {
            // Written out by hand: the first member leads to the map of the base class, the second
            // lists this class's own entries. It is static because the caller receives its
            // address.
            static const MessageMap map{&CWnd::GetThisMessageMap,
                                        {msg::command(5, &Throwing::OnFive)}};
            return &map;
        }
        void OnFive() { throw std::runtime_error("Out of memory."); }
    };
    CWinApp app("Dravik");
    Throwing window;
    ASSERT_TRUE(window.Create("", 0, CRect{0, 0, 10, 10}, nullptr, 0));
    QString shown;
    // The message box holds SendMessage up until it is closed, so the timer has to be started
    // first. It fires in the box's own event loop, notes the text and accepts the box. If no box
    // appears, shown stays empty and the comparison fails.
    QTimer::singleShot(50, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + QStringLiteral(": ") + box->text();
            box->accept();
        }
    });
    window.SendMessage(WM_COMMAND, 5);
    EXPECT_EQ(shown, QStringLiteral("Dravik: Out of memory."));
    window.DestroyWindow();
}
