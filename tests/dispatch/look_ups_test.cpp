#include "dispatch_fixture.h"

#include "platform/data/server_errors.h"

using namespace dispatch_test;

namespace {

class LookUps : public DispatchTest {
protected:
    static QString textOf(const QWidget* box)
    {
        if (auto* list = qobject_cast<const QComboBox*>(box))
            return list->currentText();
        return qobject_cast<const QLineEdit*>(box)->text();
    }
};

// A look-up the server cannot answer (it restarts) is told in the server's words, once, never as
// no such engine, document, frame or plate; the same look-up once the server is back finds the
// motorcycle or the order. Every look-up of the waybill, transfer and return windows.
TEST_F(LookUps, ALookUpTheServerCannotAnswerIsToldAsItsFailureNotAsNothingFound)
{
    if (!stores.onServer())
        GTEST_SKIP() << "a test of the server";
    waybill("100", "2");
    dispatched("7", "100", "2");
    motorcycle("9", {{"Pelak", "999"}});
    const struct {
        const char* window;
        const char* box;
        const char* typed;
        const char* shows; // the box that shows what was found
        const char* shown;
    } cases[] = {
        {"Form26", "Text1", "E7", "Text5", "100"},  {"Form26", "Text2", "7", "Text5", "100"},
        {"Form26", "Text3", "F7", "Text5", "100"},  {"Form27", "Text1", "E7", "Text5", "100"},
        {"Form12", "Text3", "100", "Text1", "0101"}, {"Form12", "Text20", "E9", "Text21", "F9"},
        {"Form12", "Text22", "999", "Text20", "E9"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.window) + "." + k.box);
        platform::toolkit::Form& w = open(QString::fromLatin1(k.window));
        QWidget* box = ui::find<QWidget>(&w, QString::fromLatin1(k.box));
        QWidget* shows = ui::find<QWidget>(&w, QString::fromLatin1(k.shows));
        const QString typed = QString::fromLatin1(k.typed) + u'\r';
        prompter.clear();
        {
            velmar_test::ServerRestarting restart(*stores.server());
            prompter.answer(vbOK);
            retype(box, typed);
        }
        ASSERT_EQ(prompter.boxes().size(), 1) << prompter.texts().join(u'|').toStdString();
        EXPECT_TRUE(prompter.texts()[0].startsWith(platform::data::kServerStoppingText + u'\n'))
            << prompter.texts()[0].toStdString();

        prompter.clear();
        retype(box, typed);
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(textOf(shows), QString::fromLatin1(k.shown));
    }
}

} // namespace
