#include "aftersale_fixture.h"
#include "support/server_texts_record.h"

#include "aftersale/aftersale_reports.h"
#include "aftersale/invoice_window.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/saved_then.h"
#include "shell/menu_tree.h"

#include <QHeaderView>

using namespace aftersale_test;
using aftersale::Form29;
using platform::toolkit::vbOK;
namespace reports = platform::report::reports;

namespace {

const QString kBadInvoiceNumber = QStringLiteral("شماره فاکتور بايد عدد باشد");
const QString kNumberTaken = QStringLiteral("اين شماره فاکتور قبلا به موتور ديگري داده شده است");
const QString kAlreadyInvoiced = QStringLiteral("فاکتور اين موتور در اين فاصله صادر شده است");
const QString kBadPrice = QStringLiteral("مبلغ ثبتي اين موتور ثبت نشده يا عدد نيست");

class InvoiceWindow : public AftersaleTest {
protected:
    // The window has no menu item the user can choose: it is opened by name.
    Form29& show()
    {
        auto& w = static_cast<Form29&>(forms::get(QStringLiteral("Form29")));
        w.Show();
        ui::activate(&w);
        return w;
    }
    const Form29::Controls& c() { return forms::get<Form29>().controls(); }

    // Engine numbers of a grid, top to bottom.
    static QStringList engines(const QTableView* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 1).data().toString();
        return out;
    }
    QList<QStringList> marks(const QString& order = QStringLiteral("500"))
    {
        return rows("SELECT doc_no, print, factor_no, factor_date FROM daily_make WHERE order_no = '" + order
                    + "' ORDER BY doc_no");
    }
    // Order 500 looked up, the date typed, Enter into the upper grid.
    void lookUp(const QString& date = QStringLiteral("14030920"))
    {
        retype(c().Text1, QStringLiteral("500\r"));
        ui::type(c().Mask1, date + "\r");
    }
    void press(Qt::Key key, int row = 0)
    {
        // The user clicks the motorcycle's row, then presses the key.
        closePopups();
        c().DbGrid1->setFocus(Qt::MouseFocusReason);
        c().DbGrid1->setCurrentIndex(c().DbGrid1->model()->index(row, 0));
        ui::key(c().DbGrid1, key);
    }
};

TEST_F(InvoiceWindow, OnlyByNameAndItsMenuItemStaysSwitchedOff)
{
    EXPECT_TRUE(forms::isRegistered(QStringLiteral("Form29")));
    const shell::MenuItem* item = shell::findMenuItem(QStringLiteral("allreports2"), 16);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption, QStringLiteral("فاكتور فروش"));
    EXPECT_EQ(item->action, shell::MenuAction::Unavailable);
    for (const auto& [index, target] : {std::pair{9, "Form13"}, std::pair{40, "Form32"}}) {
        const shell::MenuItem* opener = shell::findMenuItem(QStringLiteral("actions"), index);
        ASSERT_NE(opener, nullptr);
        EXPECT_EQ(opener->target, QString::fromLatin1(target));
        // What the menu item opens is the window itself, no stand-in.
        EXPECT_FALSE(shell::isPlaceholder(&shell::windowNamed(opener->target)));
    }
}

TEST_F(InvoiceWindow, ListsAnOrdersMotorcyclesWithTheirCounts)
{
    show();
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    retype(c().Text1, QStringLiteral("500\r"));
    // A NULL print flag is "not printed".
    EXPECT_EQ(engines(c().DbGrid1), (QStringList{"VM125E1001", "VM125E1002", "VM125E1003"}));
    EXPECT_TRUE(engines(c().DBGrid2).isEmpty());
    EXPECT_EQ(c().Text2->text(), QStringLiteral("3"));
    EXPECT_EQ(c().Text3->text(), QStringLiteral("2"));
    EXPECT_EQ(focusName(), QStringLiteral("Mask1"));
    EXPECT_EQ(c().DbGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("نام خريدار"));
    EXPECT_EQ(c().DBGrid2->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("چاپ نشده"));
    EXPECT_TRUE(c().DbGrid1->isColumnHidden(4));
    EXPECT_TRUE(c().DbGrid1->isColumnHidden(5));

    retype(c().Text1, QStringLiteral("600\r"));
    EXPECT_TRUE(engines(c().DbGrid1).isEmpty());
    EXPECT_EQ(engines(c().DBGrid2), (QStringList{"VM'125", "VM125E1004"}));
    EXPECT_EQ(c().Text2->text(), QStringLiteral("2"));
    EXPECT_EQ(c().Text3->text(), QStringLiteral("1"));

    // A quote typed is part of the order number, nothing more.
    retype(c().Text1, QStringLiteral("500' OR '1'='1\r"));
    EXPECT_TRUE(engines(c().DbGrid1).isEmpty());
    EXPECT_EQ(c().Text2->text(), QStringLiteral("0"));
}

// Stored numbers 9 and 10: the next is 11 (not "9" + 1 as text), and two F9 in a row without
// the window being activated again give two numbers.
TEST_F(InvoiceWindow, F9GivesEveryMotorcycleItsOwnNextNumber)
{
    show();
    recordOpens();
    EXPECT_EQ(c().Text4->text(), QStringLiteral("11"));
    lookUp();
    EXPECT_EQ(focusName(), QStringLiteral("DbGrid1"));
    press(Qt::Key_F9);
    press(Qt::Key_F9);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(marks(), (QList<QStringList>{{"101", "1", "11", "1403/09/20"},
                                          {"102", "1", "12", "1403/09/20"},
                                          {"103", "<null>", "<null>", "<null>"}}));
    EXPECT_EQ(engines(c().DbGrid1), QStringList{"VM125E1003"});
    EXPECT_EQ(engines(c().DBGrid2), (QStringList{"VM125E1001", "VM125E1002"}));
    EXPECT_EQ(c().Text4->text(), QStringLiteral("13"));
    EXPECT_EQ(opened, (std::vector<std::pair<QString, QString>>{{"report", "ActiveReport29"}, {"report", "ActiveReport29"}}));

    // A number typed over the proposal is given as typed.
    retype(c().Text4, QStringLiteral("50"));
    press(Qt::Key_F9);
    EXPECT_EQ(marks()[2], (QStringList{"103", "1", "50", "1403/09/20"}));
}

// The invoice number typed on a Persian or an Arabic keyboard is the same number.
TEST_F(InvoiceWindow, AnInvoiceNumberTypedInPersianDigitsIsGiven)
{
    show();
    recordOpens();
    lookUp();
    retype(c().Text4, QStringLiteral("۵۰"));
    press(Qt::Key_F9);
    retype(c().Text4, QStringLiteral("٦٠"));
    press(Qt::Key_F9);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(marks()[0], (QStringList{"101", "1", "50", "1403/09/20"}));
    EXPECT_EQ(marks()[1], (QStringList{"102", "1", "60", "1403/09/20"}));
}

// Another office gave number 30 after this window proposed 11: the proposal gives way.
TEST_F(InvoiceWindow, TheProposedNumberIsTakenAgainWhenTheMotorcycleIsMarked)
{
    show();
    recordOpens();
    EXPECT_EQ(c().Text4->text(), QStringLiteral("11"));
    lookUp();
    stores.sql().execute("UPDATE daily_make SET factor_no = 30 WHERE doc_no = '104'");
    press(Qt::Key_F9);
    EXPECT_EQ(marks()[0], (QStringList{"101", "1", "31", "1403/09/20"}));
    EXPECT_EQ(c().Text4->text(), QStringLiteral("32"));
}

TEST_F(InvoiceWindow, F10MarksPrintedAndPrintsTheInvoiceWithItsSums)
{
    show();
    recordOpens();
    lookUp();
    press(Qt::Key_F10, 1);
    EXPECT_TRUE(prompter.boxes().isEmpty());
    EXPECT_EQ(marks()[1], (QStringList{"102", "1", "<null>", "<null>"}));
    EXPECT_EQ(opened, (std::vector<std::pair<QString, QString>>{{"report", "ActiveReport28"}}));
    // Other keys do nothing.
    press(Qt::Key_F8);
    EXPECT_EQ(marks()[0][1], QStringLiteral("0"));

    auto& invoice = reports::get<aftersale::ActiveReport28>();
    EXPECT_EQ(invoice.Data1.RecordSource(), QStringLiteral("select * from factor_spc_Q where order_no='500' and doc_no='102'"));
    const auto& model = invoice.run();
    ASSERT_EQ(model.pageCount(), 1);
    const auto& page = model.pages[0];
    EXPECT_EQ(page.size, QSizeF(8100, 12000));
    EXPECT_EQ(page.text("Field17"), QStringLiteral("1403/09/20"));
    EXPECT_EQ(page.text("Field1"), QStringLiteral("مريم كريمي"));
    EXPECT_EQ(page.text("Field3"), QStringLiteral("تهران، ونك"));
    EXPECT_EQ(page.text("Field4"), QStringLiteral("021-6666"));
    EXPECT_EQ(page.texts("Field5"), QStringList{"1"});
    EXPECT_EQ(page.text("Field6"), QStringLiteral("1101"));
    EXPECT_EQ(page.text("Field7"), QStringLiteral("سفيد ولمار 125"));
    EXPECT_EQ(page.text("Field8"), QStringLiteral("1"));
    EXPECT_EQ(page.text("Field9"), QStringLiteral("175"));
    EXPECT_EQ(page.text("Field10"), QStringLiteral("175"));
    // 175: tax 3.5 goes to 4, levy 1.75 to 2.
    EXPECT_EQ(page.text("Field11"), QStringLiteral("175"));
    EXPECT_EQ(page.text("Field14"), QStringLiteral("4"));
    EXPECT_EQ(page.text("Field15"), QStringLiteral("2"));
    EXPECT_EQ(page.text("Field16"), QStringLiteral("181"));
}

// Motorcycle 103 made a product its order's permit does not list: the invoice takes the
// registered price typed for it in the order request grid. Motorcycle 101's permit line holds
// a price, which wins over the one typed for it.
TEST_F(InvoiceWindow, F10InvoicesAtThePermitPriceElseTheTypedOne)
{
    stores.sql().execute("UPDATE daily_make SET pro_code = '1102', Price = 260, Price_Sabt = 250 WHERE doc_no = '103'");
    stores.sql().execute("UPDATE daily_make SET Price = 990, Price_Sabt = 999 WHERE doc_no = '101'");
    show();
    lookUp();
    auto& invoice = reports::get<aftersale::ActiveReport28>();
    const struct {
        int row;
        QString doc, price, tax, levy, total;
    } cases[] = {{2, "103", "250", "5", "2", "257"}, {0, "101", "175", "4", "2", "181"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.doc.toStdString());
        press(Qt::Key_F10, k.row);
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(stores.scalar("SELECT print FROM daily_make WHERE doc_no = '" + k.doc + "'").toInt(), 1);
        const auto& page = invoice.run().pages.at(0);
        EXPECT_EQ(page.texts("Field9"), QStringList{k.price});
        EXPECT_EQ(page.text("Field11"), k.price);
        EXPECT_EQ(page.text("Field14"), k.tax);
        EXPECT_EQ(page.text("Field15"), k.levy);
        EXPECT_EQ(page.text("Field16"), k.total);
    }
}

TEST_F(InvoiceWindow, BadInputIsToldAndNothingIsMarked)
{
    stores.sql().execute("UPDATE daily_make SET pro_code = '1102' WHERE doc_no = '103'");
    show();
    const auto before = marks();
    const struct {
        const char* what;
        QString date, number;
        Qt::Key key;
        int row;
        QString notice;
    } cases[] = {
        {"no date", "", "11", Qt::Key_F9, 0, kDateNeeded},
        {"no date for the invoice", "", "11", Qt::Key_F10, 0, kDateNeeded},
        {"a half-typed date", "140309", "11", Qt::Key_F9, 0, kDateNeeded},
        {"an invoice number that is no number", "14030920", "12a", Qt::Key_F9, 0, kBadInvoiceNumber},
        {"a quote in the invoice number", "14030920", "1' --", Qt::Key_F9, 0, kBadInvoiceNumber},
        {"an invoice number already given", "14030920", "10", Qt::Key_F9, 0, kNumberTaken},
        // Motorcycle 103 (made below a product its permit does not list) has no price typed either.
        {"a motorcycle without a price", "14030920", "11", Qt::Key_F10, 2, kBadPrice},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        forms::get<Form29>().Unload();
        show();
        lookUp(k.date);
        retype(c().Text4, k.number);
        prompter.clear();
        prompter.answer(vbOK);
        press(k.key, k.row);
        EXPECT_EQ(prompter.texts(), QStringList{k.notice});
        EXPECT_EQ(marks(), before);
    }

    // A price that is text is no price either (the server's number columns hold numbers only).
    if (stores.onServer())
        return;
    {
        const velmar_test::FilesOnlyStatements filesOnly;
        stores.sql().execute("UPDATE majore2 SET price_unit_sabt = ?1 WHERE order_no = '500'", {QStringLiteral("يكصد")});
    }
    forms::get<Form29>().Unload();
    show();
    lookUp();
    prompter.clear();
    prompter.answer(vbOK);
    press(Qt::Key_F10, 0);
    EXPECT_EQ(prompter.texts(), QStringList{kBadPrice});
    EXPECT_EQ(marks(), before);
}

// Another office invoiced the motorcycle after this window listed it.
TEST_F(InvoiceWindow, AMotorcycleInvoicedMeanwhileIsNotInvoicedTwice)
{
    show();
    lookUp();
    stores.sql().execute("UPDATE daily_make SET print = 1, factor_no = 20 WHERE doc_no = '101'");
    prompter.answer(vbOK);
    press(Qt::Key_F9, 0);
    EXPECT_EQ(prompter.texts(), QStringList{kAlreadyInvoiced});
    EXPECT_EQ(marks()[0], (QStringList{"101", "1", "20", "<null>"}));
    EXPECT_EQ(engines(c().DbGrid1), (QStringList{"VM125E1002", "VM125E1003"}));
}

TEST_F(InvoiceWindow, AWriteTheStoreRefusesIsToldAndNoReportIsShown)
{
    show();
    recordOpens();
    lookUp();
    refuseWrites("daily_make");
    prompter.answer(vbOK);
    press(Qt::Key_F9, 0);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts()[0].contains("write-protected"));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(marks()[0], (QStringList{"101", "0", "<null>", "<null>"}));
    EXPECT_EQ(c().Text4->text(), QStringLiteral("11"));
}

// F9 gives the motorcycle its invoice, and then the receipt it prints cannot be read (its
// dealers' table is gone): the clerk is told, in one notice, that the invoice was made and that
// what came after it failed, with the store's reason; the motorcycle stays invoiced.
TEST_F(InvoiceWindow, AFailureAfterTheInvoiceIsMadeIsToldAsComingAfterIt)
{
    show();
    lookUp();
    const QString away = QStringLiteral("ALTER TABLE kandid RENAME TO kandid_away");
    if (stores.onServer()) {
        stores.server()->exec(away);
    } else {
        const velmar_test::FilesOnlyStatements filesOnly; // the server run's own session renames it
        stores.sql().execute(away);
    }
    prompter.answerInput({}).answerInput({}).answer(vbOK); // the receipt asks who hands over and who takes
    press(Qt::Key_F9);
    EXPECT_EQ(marks()[0], (QStringList{"101", "1", "11", "1403/09/20"}));
    const QStringList told = prompter.texts();
    ASSERT_EQ(told.size(), 3);
    EXPECT_TRUE(told[2].startsWith(platform::toolkit::kSavedThenText + u'\n')) << told[2].toStdString();
    EXPECT_TRUE(told[2].contains(QStringLiteral("kandid"))) << told[2].toStdString();
}

} // namespace
