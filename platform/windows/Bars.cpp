/*
 * Lays out and paints the title bar at the top and the soft keys at the bottom, and turns taps on
 * them into commands. Place sets the geometry from the host's size, and Show sets texts and states
 * from the front window. Taps are posted as tasks, not handled within Qt's signal, and the title
 * button's task looks up the front window only when it runs.
 */
#include "platform/windows/Bars.h"

#include "platform/Shell.h"
#include "platform/base/QtTypes.h"
#include "platform/windows/Activation.h"
#include "platform/windows/Look.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"
#include "platform/windows/SoftKeyBar.h"

#include <QPainter>

using namespace platform;

namespace {

constexpr int kTextSize = 13;
constexpr int kLargestText = 19; // what the bar's height allows
constexpr int kIndent = 8;
constexpr int kButtonWidth = 36;
constexpr char16_t kCloseMark[] = u"✕";

bool HasOkButton(const Window& window)
{
    return (window.exStyle & WS_EX_CAPTIONOKBTN) != 0;
}

// The OK button wins over closing. A modal window without one gets nothing, in step with the
// button that Show disables for it.
void PressTitleButton()
{
    const WindowPtr front = FrontWindow();
    if (front && HasOkButton(*front))
        SendMessage(front->handle, WM_COMMAND, IDOK);
    else if (front && !front->modal)
        RequestClose();
}

} // namespace

BarPart::BarPart(QWidget* host, const char* name, Qt::Edge ruledEdge, Qt::Alignment alignment)
    : QAbstractButton(host), m_ruledEdge(ruledEdge), m_alignment(alignment)
{
    setObjectName(name);
    // A tap on a bar must not take the keyboard from the control that has it.
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole part.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarPart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The title has an empty object name, which marks it as no key, so it does not light up when
    // touched.
    const bool pressed = isDown() && !objectName().isEmpty();
    const int scale = HostScale();
    painter.fillRect(rect(), QColor(pressed ? look::kAccent : look::kBarFill));
    // The line is one unscaled pixel thick and lies on the side towards the windows: the bottom of
    // the title bar, the top of the soft keys.
    painter.fillRect(0, m_ruledEdge == Qt::TopEdge ? 0 : height() - scale, width(), scale, QColor(look::kBarEdge));
    // The text grows with the screen's density only up to the limit: if 13 became 26, 19 would be
    // used.
    painter.setFont(look::TextFont(std::min(look::ForDpi(kTextSize), kLargestText), true));
    // Greyed text takes precedence over the pressed colour.
    painter.setPen(!isEnabled() ? QColor(look::kGreyedText) : QColor(pressed ? Qt::black : Qt::white));
    const int indent = m_alignment == Qt::AlignLeft ? kIndent * scale : 0;
    painter.drawText(rect().adjusted(indent, 0, 0, 0), static_cast<int>(m_alignment | Qt::AlignVCenter), text());
}

Bars::Bars(QWidget* host)
    : m_title(host, "", Qt::BottomEdge, Qt::AlignLeft),
      m_button(host, kTitleButton, Qt::BottomEdge, Qt::AlignHCenter), m_keys{
                                                                          {host, kSoftKeys[kLeftSoftKey], Qt::TopEdge,
                                                                           Qt::AlignHCenter},
                                                                          {host, kSoftKeys[kRightSoftKey], Qt::TopEdge,
                                                                           Qt::AlignHCenter},
                                                                      }
{
    QObject::connect(&m_button, &BarPart::clicked, [] { PostTask(PressTitleButton); });
    // The inner lambda copies the key, since it runs after the click has been dealt with.
    for (const int key : {kLeftSoftKey, kRightSoftKey})
        QObject::connect(&m_keys[key], &BarPart::clicked, [key] { PostTask([key] { PressSoftKey(key); }); });
}

void Bars::Place(const QRect& host)
{
    // The host's rectangle is in its own pixels, so the bars' sizes are multiplied by the scale.
    const int height = kShellBarHeight * HostScale();
    const int button = look::ForDpi(kButtonWidth) * HostScale();
    const int half = host.width() / 2;
    m_title.setGeometry(0, 0, host.width() - button, height);
    m_button.setGeometry(host.width() - button, 0, button, height);
    m_keys[kLeftSoftKey].setGeometry(0, host.height() - height, half, height);
    // The right key takes what the left one leaves, so an odd width shows no gap: 241 is split
    // into 120 and 121.
    m_keys[kRightSoftKey].setGeometry(half, host.height() - height, host.width() - half, height);
}

void Bars::Show(const Window* front)
{
    // Without a front window the bars are shown, with the texts and states they last had.
    for (BarPart* part : {&m_title, &m_button, &m_keys[kLeftSoftKey], &m_keys[kRightSoftKey]})
        part->setVisible(!front || !front->fullScreen);
    if (!front)
        return;
    // The title stays the main window's even while a dialog is in front; the buttons follow the
    // front window.
    m_title.setText(ToQt(GetWindowTextW(MainWindow())));
    m_button.setText(ToQt(HasOkButton(*front) ? u"OK" : kCloseMark));
    // The same condition under which PressTitleButton does something.
    m_button.setEnabled(HasOkButton(*front) || !front->modal);
    for (const int key : {kLeftSoftKey, kRightSoftKey}) {
        const SoftKey shown = SoftKeyOf(front->handle, key);
        m_keys[key].setText(ToQt(shown.text));
        m_keys[key].setEnabled(shown.enabled);
    }
}
