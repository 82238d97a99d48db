#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTableView>

using velmar_test::WindowTest;

namespace {

using MasterDataLayout = WindowTest;
using MasterDataWindows = WindowTest;

// Each window shows its Persian texts in a font that has their letters (a missing font draws
// boxes without a warning) and whole (no caption cut at its side or bottom), keeps every
// control inside its client area, and lets no two controls the user works with cover each
// other. With VELMAR_SHOT_DIR set, each window is also saved there as a picture for a look by
// eye.
TEST_F(MasterDataLayout, PersianTextsShowAndControlsStayApart)
{
    stores.insert(QStringLiteral("color"), {{QStringLiteral("color_code"), QStringLiteral("1")},
                                            {QStringLiteral("color_name"), QStringLiteral("سفيد")}});
    stores.insert(QStringLiteral("produce"), {{QStringLiteral("pro_code"), QStringLiteral("12")},
                                              {QStringLiteral("Pro_Name"), QStringLiteral("موتور سيكلت 125")}});
    const QString shots = qEnvironmentVariable("VELMAR_SHOT_DIR");
    struct Window {
        const char* name;
        double buttonPoints; // the buttons' font; every other text is 8.25 pt
    };
    for (const Window& win : {Window{"Form7", 9}, Window{"Form8", 9}, Window{"Form9", 9}, Window{"Form1", 8.25},
                              Window{"Form2", 9.75}, Window{"Form25", 8.25}}) {
        const char* name = win.name;
        SCOPED_TRACE(name);
        platform::toolkit::Form& w = forms::get(QString::fromLatin1(name));
        w.Show();
        ui::activate(&w);
        closePopups();
        QWidget* body = w.body();
        ASSERT_NE(body, nullptr);

        QList<QWidget*> working;
        for (QWidget* c : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("Shape")))
                continue;
            EXPECT_TRUE(body->rect().contains(c->geometry())) << c->objectName().toStdString();
            QString text;
            if (auto* l = qobject_cast<QLabel*>(c))
                text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(c))
                text = b->text();
            const bool button = qobject_cast<QPushButton*>(c) != nullptr;
            EXPECT_DOUBLE_EQ(c->font().pointSizeF(), button ? win.buttonPoints : 8.25) << c->objectName().toStdString();
            const QFontMetrics metrics(c->font());
            for (QChar ch : text)
                EXPECT_TRUE(ch.isSpace() || metrics.inFont(ch))
                    << c->objectName().toStdString() << " has no glyph for U+" << std::hex << int(ch.unicode());
            if (!text.isEmpty() && qobject_cast<QLabel*>(c)) {
                EXPECT_GE(c->width(), metrics.horizontalAdvance(text)) << c->objectName().toStdString();
                EXPECT_GE(c->height(), metrics.height()) << c->objectName().toStdString() << " cuts its letters";
            }
            working << c;
        }
        for (int i = 0; i < working.size(); ++i)
            for (int j = i + 1; j < working.size(); ++j)
                EXPECT_FALSE(working[i]->geometry().intersects(working[j]->geometry()))
                    << working[i]->objectName().toStdString() << " covers "
                    << working[j]->objectName().toStdString();
        if (!shots.isEmpty())
            EXPECT_TRUE(w.grab().save(QStringLiteral("%1/%2.png").arg(shots, QLatin1String(name))));
        w.Unload();
    }
}

// Esc in any box, or the exit button, closes the window at once whatever was typed; the next
// opening starts with empty boxes.
TEST_F(MasterDataWindows, EscAndExitCloseWithoutAQuestion)
{
    struct Case {
        const char* window;
        const char* box;
    };
    for (const Case& c : {Case{"Form1", "Text7"}, Case{"Form2", "Text12"}, Case{"Form2", "Mask1"},
                          Case{"Form25", "Text4"}}) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box);
        for (bool viaButton : {false, true}) {
            platform::toolkit::Form& w = forms::get(QString::fromLatin1(c.window));
            w.Show();
            ui::activate(&w);
            QWidget* box = ui::find<QWidget>(&w, QString::fromLatin1(c.box));
            typeInto(box, QStringLiteral("12"));
            if (viaButton)
                ui::click(ui::find<QPushButton>(&w, QStringLiteral("Command3")));
            else
                ui::esc();
            EXPECT_FALSE(w.isLoaded());
            w.Show();
            ui::activate(&w);
            auto* again = ui::find<QLineEdit>(&w, QString::fromLatin1(c.box));
            EXPECT_EQ(again->text(), again->inputMask().isEmpty() ? QString() : QStringLiteral("//"));
            closePopups();
            w.Unload();
        }
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
}

} // namespace
