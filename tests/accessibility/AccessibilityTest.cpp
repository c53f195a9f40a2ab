// The program as a screen reader meets it: a client of the AT-SPI bus (libatspi) on a private
// D-Bus session bus of the test's own, with at-spi2-core's bus launcher and registry behind it,
// reading and driving the program that runs as a process beside the test.
#include "AtspiTree.h"
#include "FocusEvents.h"
#include "ScreenReader.h"
#include "XInput.h"

#include <atspi/atspi.h>

#include "support/ProgramProcess.h"
#include "support/XKeyboard.h"
#include "support/XMouse.h"
#include "support/X11Client.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

constexpr int kWaitMs = 20000;
const QString kMainTitle = QStringLiteral("Morvane - Model1");

// Roles of objects that only hold others; they need no name of their own.
const std::set<std::string> kContainerRoles{"filler", "split pane", "layered pane", "scroll pane",
                                            "tool bar", "status bar", "menu bar", "popup menu"};

// The processes whose group is `group`, zombies included.
std::vector<pid_t> ProcessesOfGroup(pid_t group)
{
    std::vector<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toInt(&isPid));
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (command) state ppid pgrp ...: the command may hold spaces, so read after its ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && pid_t(fields[2].toInt()) == group)
            found.push_back(pid);
    }
    return found;
}

// Gives the control the focus as an assistive technology does, and waits until it has it.
bool GiveFocus(const AtspiTree& control)
{
    return control.GrabFocus() && QTest::qWaitFor([&] { return control.IsFocused(); }, kWaitMs);
}

class AccessibilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The bus launcher and the registry outlive their parents when the bus ends: as their
        // new parent the test reaps them.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        s_bus = std::make_unique<ProgramProcess>();
        s_address = QStringLiteral("unix:path=") + s_bus->Path(QStringLiteral("bus"));
        s_bus->SetVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_address);
        ASSERT_TRUE(s_bus->Start({QStringLiteral("--session"), QStringLiteral("--nofork"),
                                  QStringLiteral("--address=") + s_address},
                                 QStringLiteral("dbus-daemon")));
        s_busGroup = pid_t(s_bus->ProcessId());
        ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(s_bus->Path(QStringLiteral("bus"))); }, kWaitMs));

        // The program starts before the accessibility bus does and is told nothing of it: it
        // turns its bridge on by itself once the bus appears, as under a desktop whose screen
        // reader starts later.
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        s_program = std::make_unique<ProgramProcess>();
        s_program->SetVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_address);
        ASSERT_TRUE(s_program->Start({}));
        X11Client x11;
        s_mainWindow = x11.WaitForWindow(kMainTitle, kWaitMs);
        ASSERT_NE(s_mainWindow, 0u) << s_program->ErrorOutput().constData();

        qputenv("DBUS_SESSION_BUS_ADDRESS", s_address.toUtf8());
        ASSERT_EQ(atspi_init(), 0);
        s_atspi = true;
        const long long pid = s_program->ProcessId();
        const bool joined = QTest::qWaitFor(
            [pid] {
                const AtspiTree application = AtspiTree::Application(pid);
                return application && application.Find("frame", kMainTitle.toStdString());
            },
            kWaitMs);
        ASSERT_TRUE(joined) << "the program never joined the accessibility bus";
        s_application = AtspiTree::Application(pid);
        ASSERT_TRUE(s_application);
    }

    static void TearDownTestSuite()
    {
        s_application = {};
        if (s_atspi)
            atspi_exit();
        s_program.reset();
        s_bus.reset();
        // Whatever the bus started has gone with it; what is left as zombies is reaped here.
        const bool ended = QTest::qWaitFor([] {
            while (::waitpid(-s_busGroup, nullptr, WNOHANG) > 0) {
            }
            return ProcessesOfGroup(s_busGroup).empty();
        }, 5000);
        if (!ended)
            ADD_FAILURE() << "processes of the bus are left over";
    }

    static const AtspiTree& App() { return s_application; }
    static AtspiTree DocumentWindow() { return App().Find("frame", "Model1"); }
    // The control of the document window that has the keyboard focus.
    static AtspiTree Focused()
    {
        return DocumentWindow().Find([](const AtspiTree& node) {
            return node.Role() != "frame" && node.IsShowing() && node.IsFocused();
        });
    }
    static AtspiTree ShowingDialog()
    {
        for (const AtspiTree& window : App().Children())
            if (window.Role() == "dialog" && window.IsShowing())
                return window;
        return {};
    }

    static inline std::unique_ptr<ProgramProcess> s_bus;
    static inline std::unique_ptr<ProgramProcess> s_program;
    static inline QString s_address;
    static inline pid_t s_busGroup = 0;
    static inline unsigned long s_mainWindow = 0;
    static inline bool s_atspi = false;
    static inline AtspiTree s_application;
};

TEST_F(AccessibilityTest, EveryShowingControlHasARoleAndAName)
{
    std::vector<std::string> unnamed;
    int showing = 0;
    App().Walk([&](const AtspiTree& node) {
        if (!node.IsShowing())
            return;
        ++showing;
        const std::string role = node.Role();
        // A lock's pane that shows nothing says nothing.
        const bool emptyPane = role == "label" && node.Parent().Role() == "status bar";
        if (role == "unknown" || role == "invalid" || role.empty() ||
            (!kContainerRoles.count(role) && !emptyPane && node.Name().empty()))
            unnamed.push_back(role + " '" + node.Name() + "'");
    });
    EXPECT_GT(showing, 40);
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);

    struct Expected {
        const char* role;
        const char* name;
        const char* description;
    };
    const Expected controls[] = {
        {"slider", "X scale", nullptr},
        {"slider", "Y scale", nullptr},
        {"slider", "Z scale", nullptr},
        {"push button", "Background colour", "red 0, green 0, blue 0"},
        {"push button", "Light colour", "red 200, green 200, blue 200"},
        {"canvas", "3D view of Model1", nullptr},
        {"label", "Ready", nullptr},
    };
    for (const Expected& control : controls) {
        const AtspiTree node = App().Find(control.role, control.name);
        ASSERT_TRUE(node) << control.role << " '" << control.name << "'";
        EXPECT_TRUE(node.IsShowing()) << control.name;
        if (control.description) {
            EXPECT_EQ(node.Description(), control.description);
        }
    }
    const AtspiTree toolBar = App().Find([](const AtspiTree& node) { return node.Role() == "tool bar"; });
    ASSERT_TRUE(toolBar);
    std::vector<std::string> buttons;
    for (const AtspiTree& child : toolBar.Children())
        if (child.IsShowing() && child.Role() == "push button")
            buttons.push_back(child.Name());
    EXPECT_EQ(buttons, (std::vector<std::string>{"New", "Open", "Save", "Cut", "Copy", "Paste", "Print", "About"}));
}

bool IsPrintItem(const AtspiTree& node)
{
    return node.Role() == "menu item" && node.Name() == "Print...";
}

TEST_F(AccessibilityTest, LockPanesAreNamedByWhatTheyShow)
{
    const AtspiTree statusBar = App().Find([](const AtspiTree& node) { return node.Role() == "status bar"; });
    ASSERT_TRUE(statusBar);
    std::vector<AtspiTree> panes;
    for (const AtspiTree& child : statusBar.Children())
        if (child.Role() == "label")
            panes.push_back(child);
    ASSERT_EQ(panes.size(), 4u);
    const auto names = [&] {
        std::vector<std::string> shown;
        for (size_t i = 1; i < panes.size(); ++i)
            shown.push_back(panes[i].Name());
        return shown;
    };
    ASSERT_FALSE(XKeyboard::IsOn(XKeyboard::LockKey::Caps));
    EXPECT_EQ(names(), (std::vector<std::string>{"", "", ""})) << "the locks are off";
    ASSERT_TRUE(XKeyboard::Toggle(XKeyboard::LockKey::Caps));
    EXPECT_TRUE(QTest::qWaitFor([&] { return names() == std::vector<std::string>{"CAP", "", ""}; }, kWaitMs))
        << ::testing::PrintToString(names());
    ASSERT_TRUE(XKeyboard::Toggle(XKeyboard::LockKey::Caps));
    EXPECT_TRUE(QTest::qWaitFor([&] { return names() == std::vector<std::string>{"", "", ""}; }, kWaitMs))
        << ::testing::PrintToString(names());
}

TEST_F(AccessibilityTest, MenuItemsAreNamedPlainlyWithTheirKeysBesideThem)
{
    std::vector<std::string> withKeys;
    App().Walk([&](const AtspiTree& node) {
        if (node.Role() == "menu item" && node.Name().find('\t') != std::string::npos)
            withKeys.push_back(node.Name());
    });
    EXPECT_TRUE(withKeys.empty()) << ::testing::PrintToString(withKeys);
    const struct {
        const char* name;
        const char* key;
    } items[] = {
        {"New", "Ctrl+N"}, {"Open...", "Ctrl+O"}, {"Save", "Ctrl+S"}, {"Print...", "Ctrl+P"}, {"Undo", "Ctrl+Z"},
    };
    for (const auto& item : items) {
        const AtspiTree node = App().Find("menu item", item.name);
        ASSERT_TRUE(node) << item.name;
        EXPECT_EQ(node.KeyBinding(), item.key) << item.name;
    }
}

TEST_F(AccessibilityTest, MenuItemsAndButtonsFollowTheirUpdateRulesWhileTheMenuIsClosed)
{
    const AtspiTree printItem = App().Find(IsPrintItem);
    const AtspiTree printButton = App().Find("push button", "Print");
    const AtspiTree toolbarItem = App().Find("menu item", "Toolbar");
    ASSERT_TRUE(printItem);
    ASSERT_TRUE(printButton);
    ASSERT_TRUE(toolbarItem);
    const AtspiTree fileMenu = App().Find([&](const AtspiTree& node) {
        if (node.Role() != "popup menu")
            return false;
        const std::vector<AtspiTree> items = node.Children();
        return std::any_of(items.begin(), items.end(), IsPrintItem);
    });
    ASSERT_TRUE(fileMenu);

    // A new document window starts with the panel as its active pane: Print is disabled.
    EXPECT_FALSE(printItem.IsEnabled());
    EXPECT_FALSE(printButton.IsEnabled());
    EXPECT_TRUE(toolbarItem.IsEnabled());
    EXPECT_TRUE(toolbarItem.IsChecked());

    // F6 makes the 3D view the active pane, and Print is enabled; F6 again, and it is not.
    ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
    for (const bool viewActive : {true, false}) {
        ASSERT_TRUE(XKeyboard::Press("F6", false, false));
        EXPECT_TRUE(QTest::qWaitFor([&] { return printItem.IsEnabled() == viewActive; }, kWaitMs)) << viewActive;
        EXPECT_EQ(printButton.IsEnabled(), viewActive);
    }
    EXPECT_FALSE(fileMenu.IsShowing()) << "the menu was opened";
}

TEST_F(AccessibilityTest, ASwatchPressOpensTheColourDialogOfItsColour)
{
    ASSERT_FALSE(ShowingDialog());
    const AtspiTree light = App().Find("push button", "Light colour");
    ASSERT_TRUE(light);
    EXPECT_EQ(light.ActionNames().front(), "Press");
    ASSERT_TRUE(light.DoAction("Press"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return bool(ShowingDialog()); }, kWaitMs));

    // The dialog starts from the light colour, 200 on every channel.
    const AtspiTree dialog = ShowingDialog();
    EXPECT_TRUE(dialog.Find([](const AtspiTree& node) { return node.Role() == "text" && node.Text() == "#c8c8c8"; }));
    const AtspiTree cancel = dialog.Find("push button", "Cancel");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(cancel.DoAction("Press"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ShowingDialog(); }, kWaitMs));
    EXPECT_EQ(light.Description(), "red 200, green 200, blue 200");
}

// Puts the pointer beside the main window, where no list that opens lies under it.
void MovePointerAway()
{
    ASSERT_TRUE(XMouse::MoveTo(QPoint(1279, 1023)));
}

// Opens the panel's keyboard list from the Rotation box and chooses its entry at `position`
// (from 1): Background colour, Vertex, Wireframe, Face, Light colour, in the form's order.
void ChooseFromPanelList(unsigned long mainWindow, const AtspiTree& rotation, int position,
                         const char* key = "Menu", bool shift = false)
{
    ASSERT_NO_FATAL_FAILURE(MovePointerAway());
    ASSERT_TRUE(XInput::FocusWindow(mainWindow));
    ASSERT_TRUE(GiveFocus(rotation));
    // The list is a popup, which AT-SPI tells of by its events rather than in the tree: the
    // keys go to it as a user's do.
    ASSERT_TRUE(XKeyboard::Press(key, false, shift));
    // The list opens on its first entry.
    for (int i = 1; i < position; ++i)
        ASSERT_TRUE(XKeyboard::Press("Down", false, false));
    ASSERT_TRUE(XKeyboard::Press("Return", false, false));
}

TEST_F(AccessibilityTest, TheMenuKeyInThePanelReachesTheColoursAndThePolygonMode)
{
    struct MenuKey {
        const char* key;
        bool shift;
    };
    for (const MenuKey& menuKey : {MenuKey{"Menu", false}, MenuKey{"F10", true}}) {
        SCOPED_TRACE(menuKey.key);
        const AtspiTree rotation = App().Find("check box", "Rotation");
        ASSERT_TRUE(rotation);
        ASSERT_NO_FATAL_FAILURE(ChooseFromPanelList(s_mainWindow, rotation, 5, menuKey.key, menuKey.shift));
        ASSERT_TRUE(QTest::qWaitFor([this] { return bool(ShowingDialog()); }, kWaitMs));
        const AtspiTree dialog = ShowingDialog();
        EXPECT_TRUE(
            dialog.Find([](const AtspiTree& node) { return node.Role() == "text" && node.Text() == "#c8c8c8"; }));
        ASSERT_TRUE(XKeyboard::Press("Escape", false, false));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ShowingDialog(); }, kWaitMs));
        // The swatch chosen has the focus once the main window is active again, as a window
        // manager makes it when the dialog closes.
        ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
        const AtspiTree light = App().Find("push button", "Light colour");
        EXPECT_TRUE(QTest::qWaitFor([&] { return light.IsFocused(); }, kWaitMs));
    }

    // The same list reaches the polygon mode, whose radio buttons are no tab stops.
    const AtspiTree rotation = App().Find("check box", "Rotation");
    const AtspiTree face = App().Find("radio button", "Face");
    const AtspiTree wireframe = App().Find("radio button", "Wireframe");
    ASSERT_TRUE(face);
    ASSERT_TRUE(wireframe);
    ASSERT_TRUE(wireframe.IsChecked());
    ASSERT_NO_FATAL_FAILURE(ChooseFromPanelList(s_mainWindow, rotation, 4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return face.IsChecked(); }, kWaitMs));
    EXPECT_FALSE(wireframe.IsChecked());
    ASSERT_NO_FATAL_FAILURE(ChooseFromPanelList(s_mainWindow, rotation, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wireframe.IsChecked(); }, kWaitMs));

    // A right click on the panel opens no list: the same keys after it choose nothing. The focus
    // is on a check box, which they do not change either.
    ASSERT_TRUE(GiveFocus(rotation));
    const auto [x, y] = App().Find("label", "Background").ScreenMiddle();
    ASSERT_GE(x, 0);
    ASSERT_TRUE(XMouse::MoveTo(QPoint(x, y)));
    ASSERT_TRUE(XMouse::Click(3));
    for (const char* key : {"Down", "Down", "Down", "Down", "Down", "Return"})
        ASSERT_TRUE(XKeyboard::Press(key, false, false));
    // The program takes its keys in turn: once F6 has made the view the active pane, enabling
    // Print, the keys before it have done all they do. Had they opened a dialog, F6 would have
    // gone to the dialog.
    const AtspiTree printItem = App().Find(IsPrintItem);
    ASSERT_TRUE(printItem);
    ASSERT_FALSE(printItem.IsEnabled());
    ASSERT_TRUE(XKeyboard::Press("F6", false, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return printItem.IsEnabled(); }, kWaitMs)) << "F6 did not reach the window";
    EXPECT_FALSE(ShowingDialog());
    EXPECT_TRUE(wireframe.IsChecked());
    ASSERT_TRUE(XKeyboard::Press("F6", false, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !printItem.IsEnabled(); }, kWaitMs));
}

TEST_F(AccessibilityTest, TabMovesThroughThePanelInItsOrder)
{
    ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
    const AtspiTree first = App().Find("check box", "Antialiasing");
    ASSERT_TRUE(first);
    ASSERT_TRUE(GiveFocus(first));

    // The check boxes and trackbars in the form's order; the radio buttons and the swatches
    // are no stops.
    const std::vector<std::string> order{"Gouraud", "Lighting", "Rotation", "X scale", "Y scale", "Z scale", "Link"};
    std::string previous = first.Name();
    std::vector<std::string> reached;
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_TRUE(XKeyboard::Press("Tab", false, false));
        std::string now;
        const bool moved = QTest::qWaitFor([&] {
            const AtspiTree focused = Focused();
            now = focused ? focused.Name() : std::string();
            return !now.empty() && now != previous;
        }, kWaitMs);
        reached.push_back(moved ? now : "(focus stayed on " + previous + ")");
        previous = now;
    }
    EXPECT_EQ(reached, order);
}

FocusEvents::Taken Control(const char* role, const char* name, const char* window = "Model1")
{
    return {role, name, window};
}

// Lets the event loop hand over what has arrived from the bus, one message a pass: the events
// that the program sent before it answered the last call come first on the bus, and have then
// arrived.
void TakeArrivedEvents()
{
    for (int pass = 0; pass < 1000 && QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

TEST_F(AccessibilityTest, TabRoundThePanelTellsOnlyOfTheControlThatTakesTheFocus)
{
    ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
    const AtspiTree link = App().Find("check box", "Link");
    const AtspiTree antialiasing = App().Find("check box", "Antialiasing");
    ASSERT_TRUE(GiveFocus(link));
    ASSERT_FALSE(antialiasing.IsChecked());

    // From the last stop round to the first; Space then ticks the box that the focus reached,
    // and once it has, the program has sent all that the Tab made it send.
    const FocusEvents focus;
    ASSERT_TRUE(XKeyboard::Press("Tab", false, false));
    ASSERT_TRUE(XKeyboard::Press("space", false, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return antialiasing.IsChecked(); }, kWaitMs)) << ::testing::PrintToString(focus.All());
    TakeArrivedEvents();
    EXPECT_EQ(focus.All(), (std::vector<FocusEvents::Taken>{Control("check box", "Antialiasing")}));
    EXPECT_TRUE(antialiasing.IsFocused());

    ASSERT_TRUE(XKeyboard::Press("space", false, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !antialiasing.IsChecked(); }, kWaitMs));
}

TEST_F(AccessibilityTest, F6AndThePanelListLeaveTheFocusOnANamedControl)
{
    ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
    const AtspiTree rotation = App().Find("check box", "Rotation");
    ASSERT_TRUE(GiveFocus(rotation));

    // To the 3D view and back to the control that had the focus in the panel.
    FocusEvents focus;
    ASSERT_TRUE(XKeyboard::Press("F6", false, false));
    ASSERT_TRUE(XKeyboard::Press("F6", false, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus.All().size() >= 2; }, kWaitMs));
    EXPECT_EQ(focus.All(), (std::vector<FocusEvents::Taken>{Control("canvas", "3D view of Model1"),
                                                            Control("check box", "Rotation")}));

    // The list tells of its first entry as it opens, and the entry chosen takes the focus.
    const AtspiTree face = App().Find("radio button", "Face");
    const AtspiTree wireframe = App().Find("radio button", "Wireframe");
    ASSERT_TRUE(wireframe.IsChecked());
    ASSERT_NO_FATAL_FAILURE(MovePointerAway());
    focus.Clear();
    ASSERT_TRUE(XKeyboard::Press("F10", false, true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !focus.All().empty(); }, kWaitMs));
    EXPECT_EQ(focus.All(), (std::vector<FocusEvents::Taken>{Control("menu item", "Background colour", "")}));
    for (const char* key : {"Down", "Down", "Down"})
        ASSERT_TRUE(XKeyboard::Press(key, false, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus.All().size() >= 4; }, kWaitMs));
    EXPECT_EQ(focus.All().back(), Control("menu item", "Face", "")) << ::testing::PrintToString(focus.All());
    // Closing, the list hands the focus back to where it was, and the chosen entry takes it.
    focus.Clear();
    ASSERT_TRUE(XKeyboard::Press("Return", false, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return face.IsChecked() && face.IsFocused(); }, kWaitMs));
    TakeArrivedEvents();
    EXPECT_EQ(focus.All(), (std::vector<FocusEvents::Taken>{Control("check box", "Rotation"),
                                                            Control("radio button", "Face")}));

    ASSERT_NO_FATAL_FAILURE(ChooseFromPanelList(s_mainWindow, rotation, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wireframe.IsChecked() && wireframe.IsFocused(); }, kWaitMs));
}

TEST_F(AccessibilityTest, AnActivatedDocumentWindowTellsOfItsFocusedControlAlone)
{
    ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
    const AtspiTree gouraud = App().Find("check box", "Gouraud");
    ASSERT_TRUE(GiveFocus(gouraud));

    // A new window starts on its panel's first stop; going back, the focus returns where it was.
    struct Step {
        const char* key;
        FocusEvents::Taken focused;
    };
    const Step steps[] = {{"n", Control("check box", "Antialiasing", "Model2")},
                          {"F6", Control("check box", "Gouraud", "Model1")},
                          {"F6", Control("check box", "Antialiasing", "Model2")}};
    for (const Step& step : steps) {
        FocusEvents focus;
        ASSERT_TRUE(XKeyboard::Press(step.key, true, false));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !focus.All().empty(); }, kWaitMs)) << step.key;
        // The next step's key comes after all that this one sent.
        TakeArrivedEvents();
        EXPECT_EQ(focus.All(), std::vector<FocusEvents::Taken>{step.focused}) << "Ctrl+" << step.key;
    }

    // Closing the new window leaves the first as it was.
    ASSERT_TRUE(XKeyboard::Press("F4", true, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !App().Find("frame", "Model2") && gouraud.IsFocused(); }, kWaitMs));
}

// What Orca itself says at the Tab wrap, at F6 back to the panel, at the opening of the panel's
// list and at the activation of a document window.
TEST_F(AccessibilityTest, OrcaSaysWhereTheFocusIs)
{
    ASSERT_TRUE(XInput::FocusWindow(s_mainWindow));
    ScreenReader orca(s_address);
    ASSERT_TRUE(orca.Start(kWaitMs)) << "Orca did not start";
    const AtspiTree link = App().Find("check box", "Link");
    ASSERT_TRUE(link.GrabFocus());
    ASSERT_TRUE(orca.WaitToSay("Link check box", 0, kWaitMs)) << orca.SaidSince(0);

    struct Point {
        const char* what;
        const char* key;
        bool control;
        bool shift;
        std::vector<std::string> said;
    };
    const Point points[] = {
        {"the Tab wrap", "Tab", false, false, {"Antialiasing check box not checked"}},
        // Space ticks the box that the focus reached, and Orca tells of it.
        {"Space", "space", false, false, {"checked"}},
        {"F6 to the view", "F6", false, false, {"3D view of Model1 canvas"}},
        {"F6 back to the panel", "F6", false, false, {"Antialiasing check box checked"}},
        {"the panel's list", "F10", false, true, {"Background colour"}},
        {"the list closed", "Escape", false, false, {"escape"}},
        {"a new document window", "n", true, false, {"Antialiasing check box not checked"}},
        {"the first window activated again", "F6", true, false, {"Model1", "Antialiasing check box checked"}},
    };
    const size_t started = orca.Spoken().size();
    size_t newWindowFrom = started;
    for (const Point& point : points) {
        const size_t from = orca.Spoken().size();
        ASSERT_TRUE(XKeyboard::Press(point.key, point.control, point.shift));
        for (const std::string& words : point.said)
            EXPECT_TRUE(orca.WaitToSay(words, from, kWaitMs)) << "at " << point.what << " Orca said " << orca.SaidSince(from);
        if (point.control && point.key == std::string("n"))
            newWindowFrom = from;
        if (point.key == std::string("Escape")) {
            // The next key is the panel's once the list has closed and handed the focus back.
            const AtspiTree antialiasing = App().Find("check box", "Antialiasing");
            EXPECT_TRUE(QTest::qWaitFor([&] { return antialiasing.IsFocused(); }, kWaitMs));
        }
        RecordProperty(point.what, orca.SaidSince(from));
    }
    // The new window is named as it is activated.
    std::string newWindow;
    App().Walk([&](const AtspiTree& node) {
        if (node.Role() == "frame" && node.Name().rfind("Model", 0) == 0 && node.Name() != "Model1")
            newWindow = node.Name();
    });
    ASSERT_FALSE(newWindow.empty());
    const std::vector<std::string>& spoken = orca.Spoken();
    EXPECT_NE(std::find(spoken.begin() + std::ptrdiff_t(newWindowFrom), spoken.end(), newWindow), spoken.end())
        << newWindow << ": " << orca.SaidSince(newWindowFrom);
    // No late word of a document window took Orca away from the control that has the focus.
    for (size_t i = started; i < orca.Spoken().size(); ++i)
        EXPECT_EQ(orca.Spoken()[i].rfind("Model", 0) == 0 && orca.Spoken()[i].find("frame") != std::string::npos,
                  false)
            << orca.SaidSince(started);

    ASSERT_TRUE(XKeyboard::Press("space", false, false));
    ASSERT_TRUE(XKeyboard::Press("F6", true, false));
    ASSERT_TRUE(XKeyboard::Press("F4", true, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !App().Find("frame", newWindow); }, kWaitMs));
}

} // namespace
