/*
 * Builds the sign-in window and carries what is typed there into the shared state. Enter in the
 * first box moves to the second; Enter in the second copies both texts, shows MDIForm1 and unloads
 * this window. Presses on the bare surface arrive through an event filter that buildControls
 * installs on the body.
 */
#include "shell/login_window.h"
#include "shell/logo.h"
#include "shell/main_window.h"
#include "shell/module1.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/forms.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/steps.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace shell {

VELMAR_FORM(Form10);

using namespace platform::toolkit;

Form10::Form10()
{
    setMdiChild(false);
    setFixedBorder(true);
    // CustomizeWindowHint turns off the default title bar hints, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void Form10::buildControls(QWidget* body)
{
    c_ = {};
    setCaption(QStringLiteral("ورود به سيستم توليد موتور"));
    setClientTwips(7470, 4830);
    body->setAutoFillBackground(true);
    QPalette white = body->palette();
    white.setColor(QPalette::Window, Qt::white);
    body->setPalette(white);

    c_.Image1 = control<QLabel>(body, QStringLiteral("Image1"));
    c_.Image1->setPixmap(logoPicture(QSize(600, 600), QRect(56, 48, 300, 110)));
    // At 15 twips to the pixel, 9000 twips are the picture's 600 pixels and -480 moves it 32
    // pixels left and up, so the logo rectangle drawn at (56, 48) shows at (24, 16).
    place(c_.Image1, -480, -480, 9000, 9000);
    // Without AlignAbsolute, Qt would swap left and right when the layout runs right to left.
    c_.Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute);

    c_.Label3 = control<QLabel>(body, QStringLiteral("Label3"));
    c_.Label3->setText(QStringLiteral("نرم افزار يکپارچه ولمار- سيستم توليد موتور"));
    c_.Label3->setFont(uiFont(9, true));
    c_.Label3->setAlignment(Qt::AlignCenter);
    c_.Label3->setStyleSheet(QStringLiteral("color: rgb(0, 0, 64); background: transparent;"));
    place(c_.Label3, 1920, 2520, 5085, 435);

    c_.Frame1 = control<QGroupBox>(body, QStringLiteral("Frame1"));
    c_.Frame1->setTitle(QStringLiteral("لطفا نام كاربر و كلمه عبور را وارد نمائيد"));
    c_.Frame1->setFont(uiFont(8.25));
    c_.Frame1->setAutoFillBackground(true);
    // A child takes over its parent's palette, so without this line the frame would be filled with
    // the body's white.
    c_.Frame1->setPalette(QApplication::palette());
    place(c_.Frame1, 0, 3360, 7455, 1455);

    // Each entry holds the address of a pointer in c_, so the loop can both build the label and
    // store it there.
    const struct { QLabel** label; const char* name; const char* text; int top; } captions[] = {
        {&c_.Label4, "Label4", "نام كاربر", 600},
        {&c_.Label5, "Label5", "كلمه عبور", 960},
    };
    for (const auto& cap : captions) {
        QLabel* label = control<QLabel>(c_.Frame1, QString::fromLatin1(cap.name));
        label->setText(QString::fromUtf8(cap.text));
        label->setFont(uiFont(7.5, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        place(label, 5520, cap.top, 1215, 255);
        *cap.label = label;
    }

    // Both boxes echo "*"; the password box draws its stars in white, so they do not show.
    c_.Text1 = control<QLineEdit>(c_.Frame1, QStringLiteral("Text1"));
    c_.Text2 = control<QLineEdit>(c_.Frame1, QStringLiteral("Text2"));
    for (QLineEdit* box : {c_.Text1, c_.Text2}) {
        box->setFont(uiFont(8.25, true));
        box->setEchoMode(QLineEdit::Password);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    }
    c_.Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    c_.Text2->setStyleSheet(QStringLiteral("lineedit-password-character: 42; color: rgb(255, 255, 255);"));
    place(c_.Text1, 3720, 600, 1695, 285);
    place(c_.Text2, 3720, 960, 1695, 285);
    QWidget::setTabOrder(c_.Text1, c_.Text2);

    enterMovesOn({{c_.Text1, c_.Text2}});
    onKeyPress(c_.Text2, [this](int& KeyAscii) { Text2_KeyPress(KeyAscii); });
    // The body receives the presses on the surface, not the window itself, so they are watched
    // from here.
    body->installEventFilter(this);
}

void Form10::Form_Load()
{
    setKeyPreview(true);
    setEscUnloads(true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void Form10::Form_Activate()
{
    silent({
        [this] { setFocusTo(c_.Text1); },
        [] { Today_Date = Persian_Date(shortDate(QDate::currentDate())); },
    });
}

void Form10::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    // The order matters: the name and password must be in the shared state before Show, because
    // the main window's load reads them, and the boxes must be read before this window unloads.
    silent({
        [this] { User_Name = c_.Text1->text(); },
        [this] { User_Pass = c_.Text2->text(); },
        // The main window's load checks the user; a refused user ends the program in there.
        [] { forms::get<MDIForm1>().Show(); },
        [this] { Unload(); },
    });
}

// windowHandle() is null until a native window exists. The window system carries out the whole
// drag, so no mouse moves are followed here.
void Form10::Form_MouseDown(int Button)
{
    // A press on the window's own surface moves it as its title bar would.
    if (Button == 1 && windowHandle())
        windowHandle()->startSystemMove();
}

bool Form10::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == body()) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Presses on the controls are theirs, even when they reach the surface unhandled.
        if (!body()->childAt(press->position().toPoint())) {
            // Left becomes 1, right 2 and any other button 4; Form_MouseDown acts on 1 alone.
            const int button = press->button() == Qt::LeftButton ? 1 : press->button() == Qt::RightButton ? 2 : 4;
            dispatch([&] { Form_MouseDown(button); }, "Form_MouseDown");
        }
    }
    // The event goes on to the base class in every case, so a press that starts a move is not
    // swallowed here.
    return Form::eventFilter(watched, event);
}

} // namespace shell
