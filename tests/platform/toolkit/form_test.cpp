#include "toolkit_fixture.h"

#include "platform/core/failure.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/key_router.h"
#include "platform/toolkit/mdi_host.h"
#include "platform/toolkit/menu_array.h"
#include "platform/toolkit/text_list.h"
#include "support/scripted_prompter.h"
#include "support/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace platform::toolkit;

namespace {

class EntryWindow : public Form {
public:
    int loads = 0;
    int unloads = 0;
    int activations = 0;
    bool refuseUnload = false;
    QString kept; // object state: survives unloads
    QLineEdit* Text1 = nullptr;

protected:
    void buildControls(QWidget* body) override
    {
        setCaption(QStringLiteral("ثبت"));
        Text1 = control<QLineEdit>(body, QStringLiteral("Text1"));
        Text1->setText(QStringLiteral("design"));
        place(Text1, 600, 600, 1500, 300);
        auto* menu = new QMenu(body);
        auto* items = new MenuArray(QStringLiteral("info"), body);
        items->add(1, QStringLiteral("رنگ"), menu);
    }
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    void Form_Unload(int& Cancel) override
    {
        ++unloads;
        if (refuseUnload)
            Cancel = 1;
    }
};
VELMAR_FORM(EntryWindow);

class OtherWindow : public EntryWindow {};
VELMAR_FORM(OtherWindow);

class ThirdWindow : public EntryWindow {};
VELMAR_FORM(ThirdWindow);

class LoginWindow : public EntryWindow {
public:
    LoginWindow() { setMdiChild(false); }
};

// A window with a long list and an exit button; Esc unloads it too.
class ListWindow : public Form {
public:
    QComboBox* List = nullptr;
    QPushButton* Exit = nullptr;
    bool exitOutlivedItsClick = false; // the button was still there when its own handler had unloaded

protected:
    void buildControls(QWidget* body) override
    {
        List = control<QComboBox>(body, QStringLiteral("Text1"));
        List->setEditable(true);
        useLongList(List);
        AddItems(List, QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")});
        Exit = control<QPushButton>(body, QStringLiteral("Command3"));
        onClick(Exit, [this] {
            QPointer<QPushButton> exit = Exit;
            Unload();
            exitOutlivedItsClick = !exit.isNull();
        });
    }
    void Form_Load() override
    {
        setKeyPreview(true);
        setEscUnloads(true);
    }
};
VELMAR_FORM(ListWindow);

class MainWindow : public MdiHost {
public:
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

using FormLifecycle = ToolkitTest;

TEST_F(FormLifecycle, LoadRunsOncePerLoadAndEachLoadRebuildsTheControls)
{
    EntryWindow& w = forms::get<EntryWindow>();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.loads, 1);
    w.Text1->setText(QStringLiteral("typed"));
    w.kept = QStringLiteral("member");

    EXPECT_EQ(&forms::get<EntryWindow>(), &w); // using a loaded window does not reload it
    EXPECT_EQ(w.loads, 1);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("typed"));

    EXPECT_TRUE(w.Unload());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.unloads, 1);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("Text1")), nullptr);
    EXPECT_THROW(menuArray(&w, QStringLiteral("info")), platform::Failure);

    EntryWindow& again = forms::get<EntryWindow>();
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(w.loads, 2);
    EXPECT_EQ(ui::find<QLineEdit>(&w, QStringLiteral("Text1"))->text(), QStringLiteral("design"));
    EXPECT_EQ(w.kept, QStringLiteral("member"));
    EXPECT_NO_THROW(menuArray(&w, QStringLiteral("info")));
}

TEST_F(FormLifecycle, UnloadCancelledByTheHandlerKeepsTheWindowAsItIs)
{
    EntryWindow& w = forms::get<EntryWindow>();
    w.Show();
    w.Text1->setText(QStringLiteral("typed"));
    w.refuseUnload = true;
    EXPECT_FALSE(w.Unload());
    EXPECT_TRUE(w.isLoaded());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("typed"));
    EXPECT_FALSE(w.close()); // the title bar's close asks the same handler
    EXPECT_TRUE(w.isLoaded());

    w.refuseUnload = false;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.unloads, 3);
}

TEST_F(FormLifecycle, RegistryFindsTheDefaultInstanceByClassAndByName)
{
    EXPECT_EQ(forms::peek<EntryWindow>(), nullptr);
    EXPECT_EQ(forms::peek(QStringLiteral("EntryWindow")), nullptr);

    Form& byName = forms::get(QStringLiteral("EntryWindow"));
    EXPECT_EQ(&byName, &forms::get<EntryWindow>());
    EXPECT_EQ(byName.objectName(), QStringLiteral("EntryWindow"));
    EXPECT_TRUE(byName.isLoaded());
    EXPECT_NE(&forms::get(QStringLiteral("OtherWindow")), &byName);
    EXPECT_EQ(forms::peek(QStringLiteral("OtherWindow")), forms::peek<OtherWindow>());

    EXPECT_THROW(forms::get(QStringLiteral("NoSuchWindow")), platform::Failure);
    EXPECT_EQ(forms::peek(QStringLiteral("NoSuchWindow")), nullptr);
}

class MdiWindows : public ToolkitTest {
protected:
    void SetUp() override
    {
        host = &forms::get<MainWindow>();
        host->Show();
        host->resize(800, 600);
        ui::activate(host);
        a = &forms::get<EntryWindow>();
        b = &forms::get<OtherWindow>();
    }
    MainWindow* host = nullptr;
    EntryWindow* a = nullptr;
    OtherWindow* b = nullptr;
};

TEST_F(MdiWindows, ShowMakesAModelessChildOfTheMainWindow)
{
    a->Show();
    ASSERT_NE(a->frame(), nullptr);
    EXPECT_EQ(a->frame()->mdiArea(), host->mdiArea());
    EXPECT_EQ(a->frame()->windowTitle(), QStringLiteral("ثبت"));
    a->setCaption(QStringLiteral("گزاش توليد روزانه")); // a menu sets an open window's caption
    EXPECT_EQ(a->frame()->windowTitle(), QStringLiteral("گزاش توليد روزانه"));
    EXPECT_EQ(host->mdiArea()->activeSubWindow(), a->frame());
    EXPECT_EQ(host->childForms(), QList<Form*>{a});

    auto& login = forms::get<LoginWindow>();
    login.Show();
    EXPECT_EQ(login.frame(), nullptr);
    EXPECT_TRUE(login.isWindow());
}

TEST_F(MdiWindows, ActivateRunsOncePerRealChangeOfTheActiveChild)
{
    EXPECT_EQ(host->activations, 1);
    a->Show();
    b->Show();
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(b->activations, 1);

    a->Show(); // back to a: a real change
    EXPECT_EQ(a->activations, 2);
    a->Show(); // already active: only brought forward
    host->mdiArea()->setActiveSubWindow(a->frame());
    EXPECT_EQ(a->activations, 2);
    EXPECT_EQ(a->loads, 1);

    // The program loses the focus to another program and gets it back.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    ui::activate(host);
    // A real message box closes over the window.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    QtPrompter().msgBox(QStringLiteral("ثبت شد"), vbOKOnly, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(a->activations, 2);
    EXPECT_EQ(b->activations, 1);
    EXPECT_EQ(host->activations, 1);

    host->mdiArea()->setActiveSubWindow(b->frame()); // the user picks b
    EXPECT_EQ(b->activations, 2);
    b->Unload(); // a comes back to the front
    EXPECT_EQ(a->activations, 3);
}

TEST_F(MdiWindows, ClosingAChildsFrameUnloadsIt)
{
    a->Show();
    a->refuseUnload = true;
    EXPECT_FALSE(a->frame()->close());
    EXPECT_TRUE(a->isLoaded());

    a->refuseUnload = false;
    QPointer<QMdiSubWindow> frame = a->frame();
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(a->isLoaded());
    EXPECT_EQ(a->frame(), nullptr);
    EXPECT_TRUE(host->mdiArea()->subWindowList().isEmpty());

    a->Show(); // a fresh load in a fresh frame
    EXPECT_EQ(a->loads, 2);
    EXPECT_NE(a->frame(), nullptr);
}

// However the window goes, its controls and their models go with it: at once when code unloads
// it outside any handler, else once the event loop has had its turn after the key or click that
// closed it (never before its own handler is done with them).
TEST_F(MdiWindows, UnloadDestroysTheControlsAndTheirModelsHoweverTheWindowCloses)
{
    struct Case {
        const char* how;
        std::function<void(ListWindow&)> close;
        bool fromTheEventLoop; // as a user's key or click comes
        bool byItsOwnHandler;
    };
    const QList<Case> cases = {
        {"Unload from code outside any handler", [](ListWindow& w) { w.Unload(); }, false, false},
        {"the exit button clicked", [](ListWindow& w) { ui::click(w.Exit); }, true, true},
        {"Esc in the list", [](ListWindow& w) { ui::esc(w.List); }, true, false},
        {"the frame's close", [](ListWindow& w) { w.frame()->close(); }, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        ListWindow& w = forms::get<ListWindow>();
        w.Show();
        ui::activate(&w);
        w.exitOutlivedItsClick = false;
        QPointer<QComboBox> list = w.List;
        QPointer<QAbstractItemModel> rows = w.List->model();
        ASSERT_TRUE(qobject_cast<TextListModel*>(rows.data()));
        if (k.fromTheEventLoop) {
            QTimer::singleShot(0, &w, [&] { k.close(w); });
            QCoreApplication::processEvents();
        } else {
            k.close(w);
        }
        ASSERT_FALSE(w.isLoaded());
        EXPECT_EQ(w.exitOutlivedItsClick, k.byItsOwnHandler);
        QCoreApplication::processEvents();
        EXPECT_TRUE(list.isNull());
        EXPECT_TRUE(rows.isNull());
        EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Text1")), nullptr);
    }
}

TEST_F(MdiWindows, UnloadingTheMainWindowUnloadsItsChildrenFirst)
{
    a->Show();
    b->Show();
    b->refuseUnload = true;
    EXPECT_FALSE(host->Unload());
    EXPECT_TRUE(host->isLoaded());
    EXPECT_TRUE(b->isLoaded());

    b->refuseUnload = false;
    EXPECT_TRUE(host->Unload());
    EXPECT_FALSE(a->isLoaded());
    EXPECT_FALSE(b->isLoaded());
    EXPECT_EQ(MdiHost::current(), nullptr);

    a->Show(); // no main window loaded: a top-level window
    EXPECT_EQ(a->frame(), nullptr);
    EXPECT_TRUE(a->isWindow());
}

} // namespace

// Closing a child brings back the child the user had before it, whatever the order they were
// opened in.
TEST_F(MdiWindows, ClosingAChildActivatesTheOneActiveBeforeIt)
{
    auto* c = &forms::get<ThirdWindow>();
    a->Show();
    b->Show();
    c->Show();
    const struct {
        Form* picked;
        Form* closed;
        Form* back;
    } steps[] = {
        {c, c, b}, // the last opened closes: the one before it, not the first opened
        {a, nullptr, nullptr},
        {b, b, a}, // back from a to b and closing b: a again
    };
    for (const auto& s : steps) {
        host->mdiArea()->setActiveSubWindow(s.picked->frame());
        if (!s.closed)
            continue;
        s.closed->Unload();
        QCoreApplication::processEvents();
        EXPECT_EQ(host->mdiArea()->activeSubWindow(), s.back->frame());
        EXPECT_EQ(host->activeChild(), s.back);
    }
}

// A child placed past the edge of a small main window stays reachable by scrolling.
TEST_F(MdiWindows, TheMainAreaScrollsToAChildReachingPastIt)
{
    a->Show();
    host->resize(400, 300);
    a->frame()->move(500, 400);
    QCoreApplication::processEvents();
    // Right to left, a scroll range may run below zero: what counts is that there is one.
    const QScrollBar* across = host->mdiArea()->horizontalScrollBar();
    EXPECT_TRUE(across->isVisible());
    EXPECT_GT(across->maximum() - across->minimum(), 0);
    EXPECT_TRUE(host->mdiArea()->verticalScrollBar()->isVisible());
    EXPECT_GT(host->mdiArea()->verticalScrollBar()->maximum(), 0);
}
