/*
 * Measures the template's font once, in the constructor, and uses the resulting base units to turn
 * dialog units into pixels. CreateControls then walks the items in template order, builds a widget
 * for each from its class and style, and stores the identifier and style on it as properties,
 * which the data exchange and IsTabStop read later. The same pass chains the tab order, groups
 * radio buttons and connects buttons and sliders to the owner, whose window must exist by then.
 */
#include "DialogBuilder.h"

#include "AfxMsg.h"
#include "GroupBoxStyle.h"
#include "Resources.h"
#include "ScrollNotifier.h"
#include "Wnd.h"
#include "WndAccessible.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cstring>

namespace {

// Multiplies in 64 bits, so the product cannot overflow, and rounds halves up for non-negative
// values: 7 units at a base width of 6 give (42 + 2) / 4 = 11 pixels.
int MulDiv(int number, int numerator, int denominator)
{
    return int((qint64(number) * numerator + denominator / 2) / denominator);
}

bool IsButtonKind(const DialogItemResource& item, DWORD kind)
{
    return std::strcmp(item.className, "BUTTON") == 0 && (item.style & BS_TYPEMASK) == kind;
}

} // namespace

DialogBuilder::DialogBuilder(const DialogResource& resource) : m_resource(resource)
{
    const QFontMetrics metrics(Font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it: 312 pixels give (12 + 1) / 2 = 6, 338 give (13 + 1) / 2 = 7.
    const int averageWidth = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    m_baseUnits = QSize(averageWidth, metrics.height());
}

QFont DialogBuilder::Font() const
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(m_resource.pointSize);
    // The common sans fonts run wider than the font the templates were laid out in; narrowed a
    // step they give its dialog base units (6 x 13 pixels at 8 points and 96 dpi).
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QSize DialogBuilder::ToPixels(int cx, int cy) const
{
    return QSize(MulDiv(cx, m_baseUnits.width(), 4), MulDiv(cy, m_baseUnits.height(), 8));
}

QWidget* DialogBuilder::CreateControl(const DialogItemResource& item, QWidget* parent) const
{
    const QString text = QString::fromUtf8(item.text);
    if (std::strcmp(item.className, "BUTTON") == 0) {
        // The button type is a number in the masked bits, not a set of flags, so it is compared
        // whole; types without a case become push buttons.
        switch (item.style & BS_TYPEMASK) {
        case BS_GROUPBOX: {
            // A group box only frames its group: clicks on it reach the window beneath.
            auto* box = new QGroupBox(text, parent);
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setStyle(GroupBoxStyle::Instance());
            return box;
        }
        case BS_AUTOCHECKBOX:
            return new QCheckBox(text, parent);
        case BS_AUTORADIOBUTTON:
            return new QRadioButton(text, parent);
        default: {
            auto* button = new QPushButton(text, parent);
            button->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            return button;
        }
        }
    }
    if (std::strcmp(item.className, "msctls_trackbar32") == 0) {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setTickPosition(QSlider::NoTicks);
        return slider;
    }
    // Any class not handled above is built as a static.
    switch (item.style & SS_TYPEMASK) {
    case SS_ICON: {
        auto* label = new QLabel(parent);
        // An icon item's text is its resource number in decimal; the picture is limited to 32 x 32
        // pixels even when the item is larger.
        label->setPixmap(AfxLoadIcon(text.toUInt()).pixmap(ToPixels(item.cx, item.cy).boundedTo(QSize(32, 32))));
        return label;
    }
    case SS_BLACKFRAME: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | ((item.style & SS_SUNKEN) ? QFrame::Sunken : QFrame::Plain));
        frame->setLineWidth(1);
        frame->setProperty(kAccessibleRoleProperty, int(QAccessible::Graphic));
        // Without SS_NOTIFY a static lets clicks through to the window beneath.
        if (!(item.style & SS_NOTIFY))
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        return frame;
    }
    default: {
        auto* label = new QLabel(text, parent);
        // QLabel would otherwise guess the format and could take text that looks like markup for
        // rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (!(item.style & SS_NOTIFY))
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    }
    }
}

void DialogBuilder::CreateControls(QWidget* parent, CWnd* owner) const
{
    // The controls inherit this font, the one the base units were measured with, so their text
    // fits the converted sizes.
    parent->setFont(Font());
    QWidget* previous = nullptr;
    QButtonGroup* radioGroup = nullptr;
    for (const DialogItemResource& item : m_resource.items) {
        QWidget* control = CreateControl(item, parent);
        const QSize origin = ToPixels(item.x, item.y);
        control->setGeometry(QRect(QPoint(origin.width(), origin.height()), ToPixels(item.cx, item.cy)));
        // Negative identifiers are stored as 0.
        control->setProperty("afxId", item.id < 0 ? 0u : UINT(item.id));
        control->setProperty(kStyleProperty, uint(item.style));
        control->setVisible(item.style & WS_VISIBLE);
        control->setEnabled(!(item.style & WS_DISABLED));
        if (item.accessibleName)
            control->setAccessibleName(QString::fromUtf8(item.accessibleName));
        // Without WS_TABSTOP a control that can take the focus takes it from a click only. This
        // has to come before the tab chain below, which goes by the focus policy.
        if (!(item.style & WS_TABSTOP) && control->focusPolicy() != Qt::NoFocus)
            control->setFocusPolicy(Qt::ClickFocus);
        if (previous && control->focusPolicy() & Qt::TabFocus)
            QWidget::setTabOrder(previous, control);
        if (control->focusPolicy() & Qt::TabFocus)
            previous = control;

        // Radio buttons that follow one another after a WS_GROUP control exclude each other.
        if (item.style & WS_GROUP)
            radioGroup = nullptr;
        // The Qt group is made at the first radio button after a reset: radios A (WS_GROUP), B, C
        // (WS_GROUP), D form the groups A-B and C-D. Another kind of control in between does not
        // split a group unless it has WS_GROUP, the same boundary that DDX_Radio uses.
        if (IsButtonKind(item, BS_AUTORADIOBUTTON)) {
            if (!radioGroup)
                radioGroup = new QButtonGroup(parent);
            radioGroup->addButton(static_cast<QAbstractButton*>(control));
        }

        // The notifier is a child of the slider and is deleted with it.
        if (auto* slider = qobject_cast<QSlider*>(control); slider && owner)
            new ScrollNotifier(slider, owner, false);
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && owner && item.id > 0) {
            const UINT id = UINT(item.id);
            // With the owner's widget as context, the connection ends when that widget is
            // destroyed. Buttons whose identifier is 0 or negative are not connected and send no
            // command.
            QObject::connect(button, &QAbstractButton::clicked, owner->m_hWnd, [owner, id, button] {
                owner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), WORD(BN_CLICKED)), LPARAM(button));
            });
        }
    }
}

bool DialogBuilder::IsTabStop(const QWidget* control)
{
    const QVariant style = control->property(kStyleProperty);
    return style.isValid() ? bool(style.toUInt() & WS_TABSTOP) : bool(control->focusPolicy() & Qt::TabFocus);
}
